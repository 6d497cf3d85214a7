#include "Engine/Automation/Automation.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "Engine/App/App.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Platform/Events.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Events/EventSystem.h"

namespace Kivra {

namespace {

using Json = nlohmann::ordered_json;

// A line longer than this is no request; the client is dropped.
constexpr size_t kMaxLine = 1 << 20;

std::string Base64(const std::vector<uint8_t>& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), int(bytes.size()));
  out.resize(size_t(n));
  return out;
}

// Rounded to a hundredth, so that floats print as people write them.
double Round(float v) { return std::round(double(v) * 100.0) / 100.0; }

Json TreeJson() {
  Json nodes = Json::array();
  for (const auto& n : Automation::DescribeTree()) {
    Json j;
    j["path"] = n.path;
    j["components"] = n.components;
    if (n.rect) j["rect"] = {Round(n.rect->x), Round(n.rect->y), Round(n.rect->width), Round(n.rect->height)};
    if (n.text) j["text"] = *n.text;
    if (n.sprite) j["sprite"] = *n.sprite;
    nodes.push_back(std::move(j));
  }
  return nodes;
}

// Input goes where the platform's goes: into the window's queue, so that the
// app routes it like a real touch. Without an app, straight to the UI.
void Deliver(PlatformEvent e) {
  App* app = App::Current();
  if (app && &app->engine() == Engine::TryGet())
    app->window().Inject(std::move(e));
  else
    EventSystem::Inject(e);
}

class Server {
 public:
  Server(Engine& engine, int port) : engine_(engine) { Listen(port); }
  ~Server() {
    for (int id : hooks_) engine_.RemovePhaseHook(id);
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      Wake();
      thread_.join();
    }
    for (auto& [id, c] : clients_) close(c.fd);
    if (listen_ >= 0) close(listen_);
    if (wake_[0] >= 0) close(wake_[0]);
    if (wake_[1] >= 0) close(wake_[1]);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  int port() const { return port_; }

 private:
  struct Client {
    int fd = -1;
    std::string in, out;
  };
  struct Request {
    int client;
    std::string line;
  };
  struct Answer {
    int client;
    Json json;
    bool screenshot = false;
  };

  void Listen(int port) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return Fail(port, "no socket");
    const int yes = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0)
      return Fail(port, std::strerror(errno));
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    if (pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) return Fail(port, std::strerror(errno));
    port_ = ntohs(addr.sin_port);
    hooks_.push_back(engine_.AddPhaseHook(FramePhase::PendingStarts, [this] { TakeRequests(); }, -1000, true));
    hooks_.push_back(engine_.AddPhaseHook(FramePhase::EndOfFrame, [this] { SendAnswers(); }, 1000, true));
    thread_ = std::thread([this] { Loop(); });
    Log::Infof("automation: listening on 127.0.0.1:{}", port_);
  }

  void Fail(int port, const std::string& why) {
    Log::Errorf("automation: cannot listen on 127.0.0.1:{}: {}", port, why);
    if (listen_ >= 0) close(listen_);
    listen_ = -1;
    port_ = 0;
  }

  void Wake() {
    const char c = 1;
    [[maybe_unused]] auto n = write(wake_[1], &c, 1);
  }

  // Main thread, at the start of a frame.
  void TakeRequests() {
    std::deque<Request> requests;
    {
      std::lock_guard lock(mutex_);
      requests.swap(requests_);
    }
    for (auto& r : requests) {
      try {
        answers_.push_back(Handle(r));
      } catch (const std::exception& e) {
        Json j;
        j["ok"] = false;
        j["error"] = e.what();
        answers_.push_back({r.client, std::move(j)});
      }
    }
  }

  Answer Handle(const Request& r) {
    Answer a{r.client, Json::object()};
    Json req = Json::parse(r.line, nullptr, false);
    if (req.is_object() && req.contains("id")) a.json["id"] = req["id"];
    auto fail = [&](std::string why) {
      a.json["ok"] = false;
      a.json["error"] = std::move(why);
      return a;
    };
    if (req.is_discarded() || !req.is_object()) return fail("not a JSON object");
    if (!req.contains("op") || !req["op"].is_string()) return fail("no \"op\"");
    const std::string op = req["op"];
    if (op == "tree") {
      a.json["ok"] = true;
      if (App* app = App::Current()) a.json["screen"] = {app->window().screen().width, app->window().screen().height};
      a.json["nodes"] = TreeJson();
    } else if (op == "pointer") {
      const std::string phase = req.value("phase", "");
      PlatformEventType type;
      if (phase == "down")
        type = PlatformEventType::PointerDown;
      else if (phase == "move")
        type = PlatformEventType::PointerMove;
      else if (phase == "up")
        type = PlatformEventType::PointerUp;
      else
        return fail("\"phase\" is down, move or up");
      if (!req.contains("x") || !req.contains("y") || !req["x"].is_number() || !req["y"].is_number())
        return fail("\"x\" and \"y\" are numbers");
      const double x = req["x"], y = req["y"];
      if (!std::isfinite(x) || !std::isfinite(y)) return fail("\"x\" and \"y\" are numbers");
      Deliver(PlatformEvent::Pointer(type, {float(x), float(y)}));
      a.json["ok"] = true;
    } else if (op == "text") {
      if (!req.contains("value") || !req["value"].is_string()) return fail("\"value\" is a string");
      Deliver(PlatformEvent::Text(req["value"].get<std::string>()));
      a.json["ok"] = true;
    } else if (op == "screenshot") {
      a.screenshot = true;
    } else {
      return fail("unknown op \"" + op + "\"");
    }
    return a;
  }

  // Main thread, at the end of the frame: the frame has been drawn and the
  // input handed over this frame has been handled.
  void SendAnswers() {
    if (answers_.empty()) return;
    std::string picture, error;
    int width = 0, height = 0;
    bool pictured = false;
    std::vector<std::pair<int, std::string>> lines;
    for (auto& a : answers_) {
      if (a.screenshot) {
        if (!pictured) {
          pictured = true;
          Renderer* renderer = Renderer::Current();
          auto image = renderer ? renderer->ReadPixels(nullptr, &error) : std::nullopt;
          if (!renderer) error = "nothing is drawn";
          if (image) {
            width = image->width;
            height = image->height;
            picture = Base64(image->EncodePng());
          }
        }
        a.json["ok"] = !picture.empty();
        if (picture.empty()) {
          a.json["error"] = error;
        } else {
          a.json["width"] = width;
          a.json["height"] = height;
          a.json["png"] = picture;
        }
      }
      lines.emplace_back(a.client, a.json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n");
    }
    answers_.clear();
    {
      std::lock_guard lock(mutex_);
      for (auto& l : lines) outgoing_.push_back(std::move(l));
    }
    Wake();
  }

  // Socket thread.
  void Loop() {
    std::vector<pollfd> fds;
    std::vector<int> ids;
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        while (!outgoing_.empty()) {
          auto [id, text] = std::move(outgoing_.front());
          outgoing_.pop_front();
          if (auto it = clients_.find(id); it != clients_.end()) it->second.out += text;
        }
      }
      fds.clear();
      ids.clear();
      fds.push_back({wake_[0], POLLIN, 0});
      fds.push_back({listen_, POLLIN, 0});
      for (auto& [id, c] : clients_) {
        fds.push_back({c.fd, short(POLLIN | (c.out.empty() ? 0 : POLLOUT)), 0});
        ids.push_back(id);
      }
      if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
      if (fds[0].revents & POLLIN) {
        char buf[64];
        while (read(wake_[0], buf, sizeof buf) > 0) {
        }
      }
      if (fds[1].revents & POLLIN) Accept();
      for (size_t i = 2; i < fds.size(); ++i)
        if (fds[i].revents && !Serve(ids[i - 2], fds[i].revents)) Drop(ids[i - 2]);
    }
  }

  void Accept() {
    for (;;) {
      const int fd = accept4(listen_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) return;
      clients_[nextClient_++] = Client{fd, {}, {}};
    }
  }

  // False when the client is gone or misbehaved.
  bool Serve(int id, short events) {
    Client& c = clients_[id];
    if (events & POLLOUT) {
      const ssize_t n = send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
      if (n > 0) c.out.erase(0, size_t(n));
    }
    if (events & (POLLIN | POLLHUP | POLLERR)) {
      char buf[4096];
      const ssize_t n = recv(c.fd, buf, sizeof buf, 0);
      if (n == 0) return false;
      if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
      c.in.append(buf, size_t(n));
      size_t start = 0;
      std::vector<Request> lines;
      for (size_t nl; (nl = c.in.find('\n', start)) != std::string::npos; start = nl + 1) {
        std::string line = c.in.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back({id, std::move(line)});
      }
      c.in.erase(0, start);
      if (c.in.size() > kMaxLine) return false;
      if (!lines.empty()) {
        std::lock_guard lock(mutex_);
        for (auto& l : lines) requests_.push_back(std::move(l));
      }
    }
    return true;
  }

  void Drop(int id) {
    if (auto it = clients_.find(id); it != clients_.end()) {
      close(it->second.fd);
      clients_.erase(it);
    }
  }

  Engine& engine_;
  std::vector<int> hooks_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::thread thread_;

  // Shared with the socket thread.
  std::mutex mutex_;
  bool stopping_ = false;
  std::deque<Request> requests_;
  std::deque<std::pair<int, std::string>> outgoing_;

  // Socket thread only.
  std::map<int, Client> clients_;
  int nextClient_ = 1;

  // Main thread only.
  std::vector<Answer> answers_;
};

struct Holder {
  std::unique_ptr<Server> server;
};

Holder* Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSingleton<Holder>() : nullptr;
}

}  // namespace

int Automation::Start(int port) {
  Engine& engine = Engine::Get();
  Holder* h = Find();
  if (!h) h = engine.AdoptSingleton(std::make_shared<Holder>());
  if (h->server && port != 0 && h->server->port() == port) return port;
  h->server.reset();
  h->server = std::make_unique<Server>(engine, port);
  if (h->server->port() == 0) h->server.reset();
  return h->server ? h->server->port() : 0;
}

void Automation::Stop() {
  if (Holder* h = Find()) h->server.reset();
}

int Automation::port() {
  Holder* h = Find();
  return h && h->server ? h->server->port() : 0;
}

KIVRA_REGISTER_COMPONENT(AutomationServer)

void AutomationServer::Start() { Automation::Start(port); }
void AutomationServer::OnDestroy() { Automation::Stop(); }

}  // namespace Kivra
