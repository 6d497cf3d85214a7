/*
 * Sends real HTTP requests to small servers on the loopback address and checks what the client
 * reports. Plain requests are answered on the engine's thread while frames are stepped, which
 * Await takes care of. Streams skip the frames: their sink is called on the client's own thread,
 * so Collect guards its fields with a mutex and lets the test wait on a condition variable. Two
 * kinds of failure are kept apart, since a server's error status still counts as an answer, while
 * a broken connection gives code 0 and an error text.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "Engine/Engine.h"
#include "Host/Http.h"
#include "Host/LoopbackServer.h"

using Host::HttpRequest;
using Host::HttpResponse;

namespace {
struct HttpTest : ::testing::Test {
  // Answers to Send arrive during this engine's steps, so a test that doesn't step it would never
  // see one.
  Kivra::Engine engine;
  // Steps frames until the answer arrives, at most five seconds of real time.
  std::optional<HttpResponse> Await(HttpRequest request, int64_t* answeredFrame = nullptr) {
    std::optional<HttpResponse> got;
    int64_t sent = engine.clock.frameCount();
    Host::Http().Send(std::move(request), [&](HttpResponse r) {
      got = std::move(r);
      if (answeredFrame) *answeredFrame = engine.clock.frameCount();
    });
    EXPECT_FALSE(got) << "never inside the call";
    // The limit is in real time because the network is. Each turn moves the engine by a sixtieth
    // of a second but sleeps only two milliseconds, so frame time runs ahead of the clock on the
    // wall.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < deadline) {
      engine.Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (answeredFrame) EXPECT_GT(*answeredFrame, sent);
    return got;
  }
};
}  // namespace

TEST_F(HttpTest, GetAndPostCarryHeadersBodyAndContentType) {
  LoopbackServer server([](const LoopbackRequest& r) {
    // Sends back what the server saw, split by bars: method and path, the X-Sign header, the
    // content type, the body. A GET with only X-Sign set gives "GET /json/?key=k1|abc||", with the
    // last two empty.
    std::string echo =
        r.method + " " + r.path + "|" + r.Header("X-Sign") + "|" + r.Header("Content-Type") + "|" + r.body;
    return LoopbackServer::Answer(r.path == "/missing" ? 404 : 200, echo, "X-Answer: yes\r\n");
  });
  HttpRequest get;
  get.url = server.Url("/json/?key=k1");
  get.headers.set("X-Sign", "abc");
  int64_t frame = 0;
  auto a = Await(get, &frame);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->ok()) << a->error;
  EXPECT_EQ(a->body, "GET /json/?key=k1|abc||");
  // The server sends X-Answer and the test reads x-answer, so the case of a header's name must not
  // matter here.
  EXPECT_EQ(a->headers.get("x-answer"), "yes");

  HttpRequest post;
  post.method = "POST";
  post.url = server.Url("/fcm/collect/");
  post.contentType = "application/json";
  // The length is given because a string built from the literal alone would end at the zero byte.
  // The 24 bytes are the 21 up to the opening quote of the last value, the zero, the closing quote
  // and the brace.
  post.body = std::string("{\"token\":\"t\",\"zero\":\"\0\"}", 24);
  auto b = Await(post);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->code, 200);
  EXPECT_EQ(b->body, "POST /fcm/collect/||application/json|" + post.body) << "a raw body, zero byte included";

  HttpRequest missing;
  missing.url = server.Url("/missing");
  auto c = Await(missing);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, 404);
  // The server did answer, so there is no error text, yet ok() is false. Code that looks only at
  // error would take a 404 for a success.
  EXPECT_TRUE(c->error.empty());
  EXPECT_FALSE(c->ok());
  EXPECT_EQ(Host::Http().pendingCount(), 0u);
}

TEST_F(HttpTest, TimeoutsRefusalsAndUncheckedCertificatesFail) {
  LoopbackServer slow([](const LoopbackRequest&) {
    // Well over the timeout of 0.2 seconds set below, so the client gives up long before this
    // answer is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    return LoopbackServer::Answer(200, "late");
  });
  HttpRequest r;
  r.url = slow.Url("/");
  r.timeoutSeconds = 0.2f;
  auto a = Await(r);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->code, 0);
  EXPECT_FALSE(a->error.empty());

  int closedPort;
  {
    // Takes a port and gives it back when the block ends. The number then belongs to a port where
    // nothing is listening, and the connection is refused.
    LoopbackServer gone([](const LoopbackRequest&) { return std::string(); });
    closedPort = gone.port();
  }
  r.url = "http://127.0.0.1:" + std::to_string(closedPort) + "/";
  auto b = Await(r);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->code, 0);
  EXPECT_FALSE(b->error.empty());

  LoopbackServer tls([](const LoopbackRequest&) { return LoopbackServer::Answer(200, "unchecked"); }, true);
  r.url = tls.Url("/");
  // Raised from 0.2 seconds so that the handshake has time to fail over the certificate; a timeout
  // would give code 0 as well and hide the difference.
  r.timeoutSeconds = 3;
  auto c = Await(r);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, 0) << "a self-signed certificate is refused";
  EXPECT_NE(c->body, "unchecked");
  EXPECT_NE(c->error.find("certificate"), std::string::npos) << c->error;
}

namespace {
// Collects what a stream hands over on the client's thread.
struct Collect final : Host::HttpStreamSink {
  std::mutex lock;
  std::condition_variable changed;
  int code = -1;
  std::string contentLength, body, error;
  int heads = 0, chunks = 0;
  bool ended = false;
  // Makes OnData return false, which asks the client to end the stream.
  bool stopAfterFirstChunk = false;
  bool OnHead(int c, const Kivra::OrderedMap<std::string, std::string>& headers) override {
    std::lock_guard g(lock);
    ++heads;
    code = c;
    contentLength = headers.get("content-length");
    return true;
  }
  bool OnData(std::string_view chunk) override {
    std::lock_guard g(lock);
    EXPECT_EQ(heads, 1) << "the head comes first";
    body += chunk;
    ++chunks;
    // Wakes WaitFor, which looks at its condition again. OnHead doesn't notify, as no test here
    // waits for the head alone.
    changed.notify_all();
    return !stopAfterFirstChunk;
  }
  void OnEnd(const std::string& e) override {
    std::lock_guard g(lock);
    EXPECT_FALSE(ended) << "once";
    ended = true;
    error = e;
    changed.notify_all();
  }
  template <class P>
  bool WaitFor(P done, int ms = 5000) {
    std::unique_lock g(lock);
    return changed.wait_for(g, std::chrono::milliseconds(ms), done);
  }
};
}  // namespace

TEST_F(HttpTest, StreamsHandTheBodyOverAsItComesAndStopWhenAsked) {
  const std::string whole(6000, 'x');
  LoopbackServer server([&](const LoopbackRequest& r, const LoopbackServer::Send& send) {
    if (r.path == "/short") {
      // Announces 100 bytes, sends 50 and closes, so the client can notice the loss only by
      // comparing with the announced length.
      send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + std::string(50, 's'));
      return;
    }
    if (!send("HTTP/1.1 206 Partial\r\nContent-Length: 6000\r\nConnection: close\r\n\r\n")) return;
    for (int i = 0; i < 3; ++i) {
      if (!send(whole.substr(size_t(i) * 2000, 2000))) return;
      if (r.path == "/stall") {  // then nothing, until the client gives up (at most three seconds)
        // Sending nothing serves as a test of whether the client is still connected. 150 turns of
        // 20 milliseconds make the three seconds, so the handler ends even if the client stays.
        for (int k = 0; k < 150 && send(""); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return;
      }
      // The pause lets the three parts of 2000 bytes travel separately. Some may still be joined
      // on the way, so the test asks for at least two chunks and not exactly three.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  HttpRequest r;
  r.url = server.Url("/whole");
  r.headers.set("Range", "bytes=10-");
  // Shared between the test and the client, because the client's thread goes on calling the sink
  // after Stream has returned.
  auto all = std::make_shared<Collect>();
  Host::Http().Stream(r, all);
  ASSERT_TRUE(all->WaitFor([&] { return all->ended; }));
  EXPECT_EQ(all->error, "");
  EXPECT_EQ(all->code, 206);
  EXPECT_EQ(all->contentLength, "6000");
  EXPECT_EQ(all->body, whole);
  EXPECT_GE(all->chunks, 2) << "pieces, as they came";

  r.url = server.Url("/short");
  auto cut = std::make_shared<Collect>();
  Host::Http().Stream(r, cut);
  ASSERT_TRUE(cut->WaitFor([&] { return cut->ended; }));
  EXPECT_NE(cut->error, "") << "a body shorter than announced is an error";

  r.url = server.Url("/stall");
  auto stalled = std::make_shared<Collect>();
  auto handle = Host::Http().Stream(r, stalled);
  // Waits for the first data, so the abort hits a stream in the middle of its body and not one
  // still connecting.
  ASSERT_TRUE(stalled->WaitFor([&] { return stalled->chunks > 0; }));
  const auto t0 = std::chrono::steady_clock::now();
  handle->Abort();
  ASSERT_TRUE(stalled->WaitFor([&] { return stalled->ended; }, 2000));
  EXPECT_EQ(stalled->error, "aborted");
  // The server would hold the connection for about three seconds, so an end within 1.5 can only
  // come from the abort.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500)) << "without waiting for the server";

  r.url = server.Url("/whole");
  auto refuse = std::make_shared<Collect>();
  refuse->stopAfterFirstChunk = true;
  Host::Http().Stream(r, refuse);
  ASSERT_TRUE(refuse->WaitFor([&] { return refuse->ended; }));
  // A stream stopped by its own sink also ends with an error text, so an empty error means that
  // the whole body came.
  EXPECT_NE(refuse->error, "");
  EXPECT_EQ(refuse->chunks, 1);
}
