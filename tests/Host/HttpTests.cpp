#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "Engine/Engine.h"
#include "Host/Http.h"
#include "Host/LoopbackServer.h"

using Host::HttpRequest;
using Host::HttpResponse;

namespace {
struct HttpTest : ::testing::Test {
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
  EXPECT_EQ(a->headers.get("x-answer"), "yes");

  HttpRequest post;
  post.method = "POST";
  post.url = server.Url("/fcm/collect/");
  post.contentType = "application/json";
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
  EXPECT_TRUE(c->error.empty());
  EXPECT_FALSE(c->ok());
  EXPECT_EQ(Host::Http().pendingCount(), 0u);
}

TEST_F(HttpTest, TimeoutsRefusalsAndUncheckedCertificatesFail) {
  LoopbackServer slow([](const LoopbackRequest&) {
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
  r.timeoutSeconds = 3;
  auto c = Await(r);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->code, 0) << "a self-signed certificate is refused";
  EXPECT_NE(c->body, "unchecked");
  EXPECT_NE(c->error.find("certificate"), std::string::npos) << c->error;
}
