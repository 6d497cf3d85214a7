// The automation server through a loopback client, as an outside tool uses
// it: the tree, touches and typing through the real input path, pictures,
// bad requests, and the switch that starts it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Engine/App/TinyScene.h"
#include "Engine/Automation/Automation.h"
#include "Engine/Render/Image.h"
#include "support/TestApp.h"

namespace Kivra::Testing {
namespace {

using Json = nlohmann::ordered_json;

// A tool on the other end of the socket. Answers come on later frames, so
// waiting for one runs the app.
class Client {
 public:
  explicit Client(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~Client() { close(fd_); }
  bool connected() const { return connected_; }

  void SendRaw(const std::string& text) { ASSERT_EQ(send(fd_, text.data(), text.size(), 0), ssize_t(text.size())); }
  void Send(const Json& j) { SendRaw(j.dump() + "\n"); }

  // The next answer, running frames until it arrives (at most two seconds).
  Json Receive(TestApp& app) {
    for (int frame = 0; frame < 120; ++frame) {
      if (auto nl = in_.find('\n'); nl != std::string::npos) {
        Json j = Json::parse(in_.substr(0, nl), nullptr, false);
        in_.erase(0, nl + 1);
        return j;
      }
      app.Step();
      // The socket thread writes after the frame; give it a moment.
      for (int i = 0; i < 50 && !Read(); ++i) usleep(200);
    }
    ADD_FAILURE() << "no answer";
    return Json();
  }
  Json Ask(TestApp& app, const Json& request) {
    Send(request);
    return Receive(app);
  }

 private:
  bool Read() {
    char buf[65536];
    bool any = false;
    for (ssize_t n; (n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) {
      in_.append(buf, size_t(n));
      any = true;
    }
    return any;
  }
  int fd_ = -1;
  bool connected_ = false;
  std::string in_;
};

struct Served {
  TinyScene tiny;
  TestApp app{{.start = [this](App&) { tiny.Build(); }}};
  int port = Automation::Start(0);
};

const Json* NodeAt(const Json& tree, const std::string& path) {
  for (auto& n : tree["nodes"])
    if (n["path"] == path) return &n;
  return nullptr;
}

TEST(Automation, TheTreeShowsWhatIsOnTheScreen) {
  Served s;
  ASSERT_GT(s.port, 0);
  Client tool(s.port);
  ASSERT_TRUE(tool.connected());
  Json tree = tool.Ask(s.app, {{"op", "tree"}, {"id", 7}});
  EXPECT_EQ(tree["id"], 7);
  ASSERT_EQ(tree["ok"], true) << tree.dump();
  EXPECT_EQ(tree["screen"], Json::array({1080, 1920}));
  const Json* play = NodeAt(tree, "Root/+Play");
  ASSERT_TRUE(play) << tree.dump();
  // 560 x 160 at the centre of the 1080 x 1920 screen.
  EXPECT_EQ((*play)["rect"], Json::array({260, 880, 560, 160}));
  EXPECT_EQ((*play)["components"], Json::array({"RectTransform", "Image", "Button"}));
  EXPECT_EQ((*play)["sprite"], "");
  const Json* label = NodeAt(tree, "Root/+Play/Text");
  ASSERT_TRUE(label);
  EXPECT_EQ((*label)["text"], "Play");
  // Only active nodes are listed.
  s.app.Find("Root/Cover")->SetActive(false);
  EXPECT_FALSE(NodeAt(tool.Ask(s.app, {{"op", "tree"}}), "Root/Cover"));
}

TEST(Automation, TouchesAndTypingGoThroughTheRealInputPath) {
  Served s;
  Client tool(s.port);
  auto tap = [&](float x, float y) {
    EXPECT_EQ(tool.Ask(s.app, {{"op", "pointer"}, {"phase", "down"}, {"x", x}, {"y", y}})["ok"], true);
    EXPECT_EQ(tool.Ask(s.app, {{"op", "pointer"}, {"phase", "up"}, {"x", x}, {"y", y}})["ok"], true);
  };
  tap(540, 960);
  EXPECT_EQ(s.tiny.clicks, 1);
  // What a player can't reach, a tool can't either.
  tap(540, 560);
  EXPECT_EQ(s.tiny.hiddenClicks, 0);
  // A drag off the button is no click.
  tool.Ask(s.app, {{"op", "pointer"}, {"phase", "down"}, {"x", 540}, {"y", 960}});
  tool.Ask(s.app, {{"op", "pointer"}, {"phase", "move"}, {"x", 900}, {"y", 200}});
  tool.Ask(s.app, {{"op", "pointer"}, {"phase", "up"}, {"x", 900}, {"y", 200}});
  EXPECT_EQ(s.tiny.clicks, 1);

  tap(540, 1560);
  EXPECT_EQ(tool.Ask(s.app, {{"op", "text"}, {"value", "Thảo 🍓"}})["ok"], true);
  EXPECT_EQ(s.tiny.field->text, "Thảo 🍓");
}

TEST(Automation, BadRequestsAreAnsweredAndTheServerGoesOn) {
  Served s;
  Client tool(s.port);
  // Several lines in one write are answered in order.
  tool.SendRaw(
      "not json\n"
      "[1,2]\n"
      "{\"op\":\"fly\",\"id\":\"a\"}\n"
      "{\"op\":\"pointer\",\"phase\":\"hover\",\"x\":1,\"y\":1}\n"
      "{\"op\":\"pointer\",\"phase\":\"down\",\"x\":\"left\",\"y\":1}\n"
      "{\"op\":\"text\",\"value\":5}\n"
      "{\"op\":\"pointer\",\"phase\":7,\"x\":1,\"y\":1}\n");
  const char* errors[] = {"not a JSON object",
                          "not a JSON object",
                          "unknown op \"fly\"",
                          "down, move or up",
                          "\"x\" and \"y\" are",
                          "\"value\" is a string",
                          ""};
  for (const char* e : errors) {
    Json a = tool.Receive(s.app);
    EXPECT_EQ(a["ok"], false) << a.dump();
    EXPECT_NE(a["error"].get<std::string>().find(e), std::string::npos) << a.dump();
  }
  EXPECT_EQ(tool.Ask(s.app, {{"op", "tree"}})["ok"], true);
  EXPECT_EQ(s.tiny.clicks, 0);
}

TEST(Automation, ScreenshotsAreBase64Pngs) {
  TinyScene tiny;
  TestApp app({.width = 540, .height = 960, .start = [&](App&) { tiny.Build(); }});
  if (!app.Picture()) GTEST_SKIP() << "no offscreen OpenGL ES here";
  Client tool(Automation::Start(0));
  Json a = tool.Ask(app, {{"op", "screenshot"}});
  ASSERT_EQ(a["ok"], true) << a.dump().substr(0, 200);
  EXPECT_EQ(a["width"], 540);
  EXPECT_EQ(a["height"], 960);
  const std::string b64 = a["png"];
  // Decoded by hand here, so the test does not trust the encoder it checks.
  std::vector<uint8_t> bytes;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : b64) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, c);
    if (c == '=' || !at) break;
    acc = (acc << 6) | uint32_t(at - digits);
    if ((bits += 6) >= 8) bytes.push_back(uint8_t(acc >> (bits -= 8)));
  }
  auto image = Image::Decode(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 540);
  // The green button at the centre.
  const Color c = image->ColorAt(150, 480);
  EXPECT_NEAR(c.g, 0.71f, 0.03f);
  EXPECT_LT(c.r, 0.4f);
}

TEST(Automation, IsOffUntilSwitchedOnAndListensWhileItsComponentLives) {
  TestApp app({.start = [](App&) {}});
  app.Step(3);
  EXPECT_EQ(Automation::port(), 0);
  // As the debug tools add it, with the configured port (any free one here).
  Own<Node> debug = Node::Create("DebugMode");
  auto* server = static_cast<AutomationServer*>(debug->AddComponent("AutomationServer"));
  ASSERT_TRUE(server);
  server->port = 0;
  app.Step();
  const int port = Automation::port();
  ASSERT_GT(port, 0);
  {
    Client tool(port);
    ASSERT_TRUE(tool.connected());
    EXPECT_EQ(tool.Ask(app, {{"op", "tree"}})["ok"], true);
  }
  debug->Destroy();
  app.Step();
  EXPECT_EQ(Automation::port(), 0);
  EXPECT_FALSE(Client(port).connected());
}

TEST(Automation, APortInUseIsAnErrorLine) {
  TestApp app({.start = [](App&) {}, .expectedErrors = {"cannot listen on 127.0.0.1"}});
  const int taken = Automation::Start(0);
  ASSERT_GT(taken, 0);
  Automation::Stop();
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(taken));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  listen(fd, 1);
  EXPECT_EQ(Automation::Start(taken), 0);
  EXPECT_TRUE(app.log().Saw("cannot listen on 127.0.0.1"));
  close(fd);
}

}  // namespace
}  // namespace Kivra::Testing
