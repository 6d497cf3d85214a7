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
#include <optional>
#include <thread>

#include "Engine/App/App.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Engine/Engine.h"
#include "Engine/Platform/Events.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Events/EventSystem.h"

namespace Kivra {

namespace {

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

Value TreeJson() {
  Value nodes = Value::Array();
  for (const auto& n : Automation::DescribeTree()) {
    Value j = Value::Object();
    j["path"] = n.path;
    Value& components = j["components"] = Value::Array();
    for (const auto& c : n.components) components.Push(c);
    if (n.rect) {
      Value& rect = j["rect"] = Value::Array();
      for (float v : {n.rect->x, n.rect->y, n.rect->width, n.rect->height}) rect.Push(Round(v));
    }
    if (n.text) j["text"] = *n.text;
    if (n.sprite) j["sprite"] = *n.sprite;
    nodes.Push(std::move(j));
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
    Value json;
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
        Value j = Value::Object();
        j["ok"] = false;
        j["error"] = e.what();
        answers_.push_back({r.client, std::move(j)});
      }
    }
  }

  Answer Handle(const Request& r) {
    Answer a{r.client, Value::Object()};
    const std::optional<Value> parsed = Json::Parse(r.line);
    const Value req = parsed ? *parsed : Value();
    if (const Value* id = req.Find("id")) a.json["id"] = *id;
    auto fail = [&](std::string why) {
      a.json["ok"] = false;
      a.json["error"] = std::move(why);
      return a;
    };
    auto number = [&](const char* key) -> std::optional<double> {
      const Value* v = req.Find(key);
      if (!v || !v->IsNumber() || !std::isfinite(v->AsDouble())) return std::nullopt;
      return v->AsDouble();
    };
    if (!req.IsObject()) return fail("not a JSON object");
    const Value* opValue = req.Find("op");
    if (!opValue || !opValue->IsString()) return fail("no \"op\"");
    const std::string& op = opValue->AsString();
    if (op == "tree") {
      a.json["ok"] = true;
      if (App* app = App::Current()) {
        Value& screen = a.json["screen"] = Value::Array();
        screen.Push(app->window().screen().width);
        screen.Push(app->window().screen().height);
      }
      a.json["nodes"] = TreeJson();
    } else if (op == "pointer") {
      const Value* phaseValue = req.Find("phase");
      const std::string phase = phaseValue ? phaseValue->AsString() : std::string();
      PlatformEventType type;
      if (phase == "down")
        type = PlatformEventType::PointerDown;
      else if (phase == "move")
        type = PlatformEventType::PointerMove;
      else if (phase == "up")
        type = PlatformEventType::PointerUp;
      else
        return fail("\"phase\" is down, move or up");
      const auto x = number("x"), y = number("y");
      if (!x || !y) return fail("\"x\" and \"y\" are numbers");
      Deliver(PlatformEvent::Pointer(type, {float(*x), float(*y)}));
      a.json["ok"] = true;
    } else if (op == "text") {
      const Value* value = req.Find("value");
      if (!value || !value->IsString()) return fail("\"value\" is a string");
      Deliver(PlatformEvent::Text(value->AsString()));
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
      lines.emplace_back(a.client, Json::Write(a.json) + "\n");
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
