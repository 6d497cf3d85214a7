/*
 * Runs the web request helpers against a small HTTP server on this machine and checks what goes
 * over the wire and which callback follows. Site() answers by path, with an error, a gzip body, a
 * picture, a delayed answer or an echo of the request. A request is created with its callbacks,
 * then started on an owner component, and its result arrives while the fixture steps the engine in
 * Until. The last test needs neither server nor engine and only reads a JSON answer into its type.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "Engine/Core/Fields.h"
#include "Engine/Engine.h"
#include "Engine/Render/Image.h"
#include "Engine/Scene/Node.h"
#include "Host/LoopbackServer.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/Net/NetHelper.h"
#include "support/LogWatch.h"

using namespace ZorvFramework;

namespace {
// An empty component: requests need one to run on, and they stop when its node is switched off.
class Owner : public Kivra::Component {
  KIVRA_COMPONENT(Owner, Kivra::Component)
};
KIVRA_REGISTER_COMPONENT(Owner)

std::string Gzipped(const std::string& text) {
  z_stream z{};
  // The 31 is the largest window, 15, plus 16, which tells zlib to write a gzip header and trailer
  // instead of its own.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the worst-case size, so the single deflate call with Z_FINISH can complete
  // without a loop.
  std::string out(deflateBound(&z, uLong(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  // The buffer is cut to the bytes really written. total_out is read before deflateEnd releases
  // the stream.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Members are built in this order and destroyed in reverse: the node goes before the engine, and
// the old log flag is saved before the constructor body changes it. That flag is shared beyond the
// fixture, so the destructor puts it back.
struct NetTest : ::testing::Test {
  Kivra::Engine engine;
  Kivra::Testing::LogWatch log;
  Log::LogFlag saved = Log::CurLogFlag();
  Kivra::Own<Kivra::Node> node = Kivra::Node::Create("net");
  Owner* owner = node->AddComponent<Owner>();
  NetTest() { Log::SetCurLogFlag(Log::LogFlag::ALL); }
  ~NetTest() override { Log::SetCurLogFlag(saved); }
  // Frames until `done`, at most five seconds of real time.
  template <class F>
  void Until(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      // Callbacks arrive during engine frames, so waiting must keep stepping. The short sleep
      // gives the server time to answer.
      engine.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
};

LoopbackServer::Handler Site() {
  return [](const LoopbackRequest& r) {
    if (r.path == "/missing") return LoopbackServer::Answer(404, "no");
    if (r.path == "/zipped") return LoopbackServer::Answer(200, Gzipped("unpacked text"), "Content-Encoding: gzip\r\n");
    if (r.path == "/picture") {
      Kivra::Image img(3, 2, Kivra::Color(1, 0, 0, 1));
      auto png = img.EncodePng();
      return LoopbackServer::Answer(200, std::string(png.begin(), png.end()));
    }
    if (r.path == "/slow") std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The echo has the form method|Accept-Encoding|Content-Type|body, so one string comparison
    // checks the headers and the body together.
    return LoopbackServer::Answer(
        200, r.method + "|" + r.Header("Accept-Encoding") + "|" + r.Header("Content-Type") + "|" + r.body);
  };
}
}  // namespace

TEST_F(NetTest, GetAndPostCarryTheFixedHeaderAndTheExactBody) {
  LoopbackServer server(Site());
  std::string got;
  int failed = 0;
  auto get =
      NetHelper::GetWebRequestStr(server.Url("/echo"), 5, [&](const std::string& t) { got = t; }, [&] { ++failed; });
  EXPECT_EQ(get->web().timeoutSeconds, 5);
  get->SendWebRequest(owner);
  EXPECT_TRUE(log.Saw("send custom web url:" + server.Url("/echo")));
  Until([&] { return !got.empty(); });
  // A GET sends neither a content type nor a body, so the last two fields are empty.
  EXPECT_EQ(got, "GET|gzip,deflate||");
  EXPECT_TRUE(get->isSuccess);

  const std::string body = "{\"name\":\"Zoë\",\"n\":1}";
  auto post = NetHelper::GetWebPost(server.Url("/echo"), body, 5, [&](const std::string& t) { got = t; }, nullptr);
  // The body is logged when the request is created, before it is sent.
  EXPECT_TRUE(log.Saw("upload body=" + body));
  // The old answer must be cleared first, or Until would return at once and the GET's text would
  // be compared.
  got.clear();
  post->SendWebRequest(owner);
  Until([&] { return !got.empty(); });
  EXPECT_EQ(got, "POST|gzip,deflate|application/json;charset=utf-8|" + body) << "the UTF-8 bytes as they are";

  got.clear();
  // The returned handle is dropped at the end of this statement, yet the answer still arrives, so
  // a started request does not depend on the caller keeping it.
  NetHelper::GetWebRequestStr(
      server.Url("/zipped"), 5, [&](const std::string& t) { got = t; }, nullptr)
      ->SendWebRequest(owner);
  Until([&] { return !got.empty(); });
  EXPECT_EQ(got, "unpacked text") << "an encoded answer arrives decoded";
  EXPECT_EQ(failed, 0);
}

TEST_F(NetTest, FailuresCallOnlyTheFailureAndSuccessNeedsNoCallback) {
  LoopbackServer server(Site());
  int ok = 0, failed = 0;
  log.Expect("custom web error:");
  auto missing =
      NetHelper::GetWebRequestStr(server.Url("/missing"), 5, [&](const std::string&) { ++ok; }, [&] { ++failed; });
  missing->SendWebRequest(owner);
  Until([&] { return failed > 0; });
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_FALSE(missing->isSuccess);
  EXPECT_TRUE(log.Saw(",code=404,url=" + server.Url("/missing")));

  auto silent = NetHelper::GetWebRequestStr(server.Url("/echo"), 5, nullptr, nullptr);
  silent->SendWebRequest(owner);
  // Without callbacks, isSuccess is the only sign that the request has ended.
  Until([&] { return silent->isSuccess; });
  EXPECT_TRUE(silent->isSuccess);

  // A routine stopped with its owner calls nothing, even when the answer comes later.
  auto late = NetHelper::GetWebRequestStr(server.Url("/slow"), 5, [&](const std::string&) { ++ok; }, [&] { ++failed; });
  late->SendWebRequest(owner);
  node->SetActive(false);
  // 600 ms is twice the delay of "/slow", so the answer falls inside the window and would be
  // noticed if it still reached a callback.
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
  while (std::chrono::steady_clock::now() < until) {
    engine.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(ok, 0);
  // The 1 is left over from the missing page; the stopped request adds nothing to either count.
  EXPECT_EQ(failed, 1);
}

TEST_F(NetTest, TexturesDecodeOrFail) {
  LoopbackServer server(Site());
  Kivra::Own<Kivra::Texture> texture;
  int failed = 0;
  // The wrapper takes over a prepared texture request and passes the decoded texture to its
  // callback, which keeps it alive in the local variable.
  auto pic = Kivra::Make<CustomWebRequestTexture>(
      NetHelper::GetWebRequestTexture(server.Url("/picture"), 5), [&](Kivra::Own<Kivra::Texture> t) { texture = t; },
      [&] { ++failed; });
  EXPECT_TRUE(log.Saw(server.Url("/picture")));
  pic->SendWebRequest(owner);
  Until([&] { return bool(texture); });
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);

  log.Expect("custom web error:");
  // "/echo" answers with status 200 but plain text, so a good status alone is not success: a body
  // that does not decode as a picture goes to the failure callback.
  auto notPic = Kivra::Make<CustomWebRequestTexture>(
      NetHelper::GetWebRequestTexture(server.Url("/echo"), 5), [&](Kivra::Own<Kivra::Texture>) { FAIL(); },
      [&] { ++failed; });
  notPic->SendWebRequest(owner);
  Until([&] { return failed > 0; });
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.Saw(",url=" + server.Url("/echo")));
}

TEST(RemoteConfResponse, ReadsTheServicesAnswer) {
  RemoteConfResponse r;
  ASSERT_TRUE(
      Kivra::FromJson(r, R"({"success":true,"msg":"ok","data":{"app":"tercet","ns":"main","k":"ads_gap","v":"30"}})"));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.msg, "ok");
  EXPECT_EQ(r.data.k, "ads_gap");
  EXPECT_EQ(r.data.v, "30");
}
