// The IP lookup, the remote configuration and the push registration: pure
// rules in tables, and the real HTTP paths against a server on loopback that
// answers, refuses, hangs or sends rubbish.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "Engine/Core/Format.h"
#include "Engine/Core/Value.h"
#include "GameScripts/Net/FCMMgr.h"
#include "GameScripts/Net/LoadIp.h"
#include "GameScripts/Net/RemoteConfigMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "GameScripts/Utilities/LocationUtilities.h"
#include "Host/Desktop/Journal.h"
#include "Host/Desktop/Services/DesktopRemoteConfig.h"
#include "Host/Http.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"
#include "device/NativePlugin/DeviceUtilities.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::LogLines;
using TestSupport::PlayerDevice;

namespace {

// One request at a time on 127.0.0.1; what it does with each is scripted.
class LoopbackServer {
 public:
  enum class Mode { Answer, Hang, Close };
  struct Request {
    std::string method, target, contentType, body;
  };

  LoopbackServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(fd_, 4);
    socklen_t len = sizeof a;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  std::vector<Request> requests() {
    std::lock_guard g(lock_);
    return requests_;
  }

  int port = 0;
  std::atomic<Mode> mode{Mode::Answer};
  std::string status = "200 OK";
  std::string answer = "{}";

 private:
  void Serve() {
    while (!stop_) {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      std::string in;
      char buf[4096];
      size_t need = std::string::npos;
      while (true) {
        const ssize_t n = recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, size_t(n));
        const size_t head = in.find("\r\n\r\n");
        if (head == std::string::npos) continue;
        if (need == std::string::npos) {
          need = head + 4;
          const size_t cl = in.find("Content-Length: ");
          if (cl != std::string::npos && cl < head) need += std::stoul(in.substr(cl + 16));
        }
        if (in.size() >= need) break;
      }
      Request r;
      r.method = in.substr(0, in.find(' '));
      r.target = in.substr(in.find(' ') + 1, in.find(" HTTP/") - in.find(' ') - 1);
      if (size_t ct = in.find("Content-Type: "); ct != std::string::npos)
        r.contentType = in.substr(ct + 14, in.find("\r\n", ct) - ct - 14);
      if (size_t head = in.find("\r\n\r\n"); head != std::string::npos) r.body = in.substr(head + 4);
      {
        std::lock_guard g(lock_);
        requests_.push_back(r);
      }
      if (mode == Mode::Answer) {
        const std::string out = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(answer.size()) +
                                "\r\nConnection: close\r\n\r\n" + answer;
        send(c, out.data(), out.size(), MSG_NOSIGNAL);
      } else if (mode == Mode::Hang) {
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      close(c);
    }
  }

  int fd_ = -1;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<Request> requests_;
};

// The shipped settings with the two hosts set; made after the device, which
// reads the shipped ones.
struct Hosts {
  explicit Hosts(const std::string& ip, const std::string& push) {
    std::ifstream in(TERCET_SOURCE_DIR "/content/config/settings.json");
    auto v = Kivra::Json::Parse(std::string(std::istreambuf_iterator<char>(in), {}));
    (*v)["ipLookupHost"] = ip;
    (*v)["pushCollectHost"] = push;
    path = std::filesystem::temp_directory_path() / ("tercet-hosts-" + std::to_string(getpid()) + ".json");
    std::ofstream(path) << Kivra::Json::Write(*v);
    GameSettings::UseFile(path.string());
  }
  ~Hosts() {
    GameSettings::UseFile(TERCET_SOURCE_DIR "/content/config/settings.json");
    std::filesystem::remove(path);
  }
  std::filesystem::path path;
};

// Frames at 1/60 s of wall time, each timed, until `done` or `seconds` pass.
double StepUntil(PlayerDevice& d, const std::function<bool()>& done, double seconds) {
  double slowest = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < end) {
    const auto t0 = std::chrono::steady_clock::now();
    d.Step();
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return slowest;
}

std::map<std::string, std::string> QueryOf(const std::string& target, std::vector<std::string>* order = nullptr) {
  std::map<std::string, std::string> out;
  const size_t q = target.find('?');
  std::string rest = q == std::string::npos ? "" : target.substr(q + 1);
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('&', start);
    if (end == std::string::npos) end = rest.size();
    const std::string part = rest.substr(start, end - start);
    out[part.substr(0, part.find('='))] = part.substr(part.find('=') + 1);
    if (order) order->push_back(part.substr(0, part.find('=')));
    start = end + 1;
  }
  return out;
}

}  // namespace

// ---- pure rules ------------------------------------------------------------------------------------

TEST(NetRules, TheSignatureCoversTheWholeQueryInKeyOrderAndNotTheKey) {
  PlayerDevice device;
  const std::string url = GameUtilities::GetSignWebRequestUrl("https://collect.test/fcm/collect/?b=2&a=1", "KEY42");
  ASSERT_EQ(url.rfind("https://collect.test/fcm/collect/?", 0), 0u) << url;
  std::vector<std::string> order;
  auto q = QueryOf(url, &order);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "app_ver", "b", "platform", "timestamp", "sign"}));
  EXPECT_EQ(q["platform"], "android");
  EXPECT_EQ(q["app_ver"], std::to_string(Tarvo::Tools::AppUtilities::GetAppVersionCode()));
  const std::string canonical = "a=1&app_ver=" + q["app_ver"] + "&b=2&platform=android&timestamp=" + q["timestamp"];
  EXPECT_EQ(q["sign"], GameUtilities::GetMD5Lower(canonical + "KEY42"));
  EXPECT_EQ(url.find("KEY42"), std::string::npos);
  // A value already there is kept, and an escaped query is signed unescaped.
  auto kept = QueryOf(GameUtilities::GetSignWebRequestUrl("https://c.test/p?platform=ios&x=a%20b", "k"));
  EXPECT_EQ(kept["platform"], "ios");
  EXPECT_EQ(kept["x"], "a b");
}

TEST(NetRules, DigestsAndZoneOffsetsAndRevenueKeys) {
  EXPECT_EQ(GameUtilities::GetMD5Lower(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(GameUtilities::GetMD5Lower("abc"), "900150983cd24fb0d6963f7d28e17f72");
  for (auto [minutes, text] : {std::pair{-210, "-03:30:00"}, {0, "00:00:00"}, {480, "08:00:00"}, {345, "05:45:00"}})
    EXPECT_EQ(PostFCMToken::UtcOffsetText(minutes), text) << minutes;
  struct Case {
    int percent;
    const char *country, *language, *key;
  };
  for (const Case& c : {Case{30, "US", "es", "NewUserAdLTVTOP30_USES"}, Case{30, "US", "de", "NewUserAdLTVTOP30_US"},
                        Case{10, "us", "en", "NewUserAdLTVTOP10_USEN"}, Case{50, "de", "es", "NewUserAdLTVTOP50_DE"}})
    EXPECT_EQ(RemoteConfigMgr::RevenueKey(c.percent, c.country, c.language), c.key);
}

TEST(NetRules, TheCountryComesFromTheStoredAnswerInReleaseAndFromTheLocaleInDebug) {
  PlayerDevice device;
  EXPECT_EQ(LocationUtilities::CountryOfAnswer(R"({"status":"success","countryCode":"FR"})"), "FR");
  EXPECT_EQ(LocationUtilities::CountryOfAnswer(R"({"status":"fail","message":"invalid key"})"), "");
  EXPECT_EQ(LocationUtilities::CountryOfAnswer("<html>"), "");
  SaveData::SetIpInfo(R"({"countryCode":"FR"})");
  EXPECT_EQ(LocationUtilities::GetCountyCode(), "FR") << "release mode, as shipped";

  ZorvFramework::AppConfig::SetResourceReader(
      [](std::string_view) -> std::optional<std::string> { return R"({"appMode": "DebugMode"})"; });
  device.Restart();
  EXPECT_EQ(LocationUtilities::GetCountyCode(), LocationUtilities::GetCountryFormResources());
  ZorvFramework::AppConfig::SetResourceReader(nullptr);
}

TEST(NetRules, RevenueThresholdsAreReadOnceTheFetchIsActivated) {
  PlayerDevice device;
  LocationUtilities::countyCode = "de";
  auto& console = Host::Desktop::DesktopRemoteConfig::Running();
  console.script.console = {{"NewUserAdLTVTOP30_DE", "1.25"}, {"Inters_AdUnit", "unit-i"}};
  EXPECT_EQ(RemoteConfigMgr::S().GetUserRevenue(30), 0) << "nothing activated yet";
  RemoteConfigMgr::S().Init();
  EXPECT_TRUE(RemoteConfigMgr::S().refreshing());
  RemoteConfigMgr::S().RefreshRemoteData();  // one fetch at a time
  device.Step(6);
  EXPECT_FALSE(RemoteConfigMgr::S().refreshing());
  EXPECT_EQ(console.fetchCount, 1);
  EXPECT_DOUBLE_EQ(RemoteConfigMgr::S().GetUserRevenue(30), 1.25);
  EXPECT_EQ(RemoteConfigMgr::S().GetUserRevenue(20), 0);
  EXPECT_EQ(RemoteConfigMgr::S().GetIntersAdId(), "unit-i");
  EXPECT_EQ(RemoteConfigMgr::S().GetRewardAdId(), "");
}

// ---- HTTP on loopback ------------------------------------------------------------------------------

TEST(NetHttp, TheIpLookupStoresOnlyAnAnswerThatParses) {
  LoopbackServer server;
  struct Case {
    const char* status;
    const char* answer;
    bool stored;
  };
  for (const Case& c : {Case{"200 OK", R"({"status":"success","countryCode":"BR","query":"203.0.113.9"})", true},
                        Case{"200 OK", R"({"status":"fail","message":"invalid key"})", true},
                        Case{"200 OK", "<html>rate limited</html>", false},
                        Case{"503 Service Unavailable", R"({"countryCode":"BR"})", false}}) {
    PlayerDevice device;
    Hosts hosts(server.url(), "");
    server.status = c.status;
    server.answer = c.answer;
    const size_t before = server.requests().size();
    Kivra::Task<> lookup = RemoteConfigMgr::S().InitIP();
    StepUntil(device, [&] { return lookup.IsDone(); }, 8);
    ASSERT_TRUE(lookup.IsDone()) << c.answer;
    ASSERT_EQ(server.requests().size(), before + 1);
    EXPECT_EQ(server.requests().back().target, "/json/?key=" + GameSettings::Get("ipLookupKey"));
    EXPECT_EQ(SaveData::IpInfo(), c.stored ? c.answer : "") << c.answer;
  }
}

TEST(NetHttp, AServerThatHangsOrRefusesCostsNoFrameAndStoresNothing) {
  LoopbackServer server;
  server.mode = LoopbackServer::Mode::Hang;
  {
    PlayerDevice device;
    Hosts hosts(server.url(), "");
    Kivra::Task<> lookup = RemoteConfigMgr::S().InitIP();
    const double slowest = StepUntil(device, [&] { return lookup.IsDone(); }, 9);
    EXPECT_TRUE(lookup.IsDone()) << "the lookup gives up after 5 s";
    EXPECT_LT(slowest, 0.1) << "no frame waits for the network";
    EXPECT_EQ(SaveData::IpInfo(), "");
  }
  // A port nobody listens on.
  int closedPort;
  {
    LoopbackServer gone;
    closedPort = gone.port;
  }
  PlayerDevice device;
  Hosts hosts("http://127.0.0.1:" + std::to_string(closedPort), "");
  Kivra::Task<> lookup = RemoteConfigMgr::S().InitIP();
  StepUntil(device, [&] { return lookup.IsDone(); }, 8);
  EXPECT_TRUE(lookup.IsDone());
  EXPECT_EQ(SaveData::IpInfo(), "");
}

TEST(NetHttp, ThePushPostHasItsPathSignatureAndBodyAndNoLogHoldsTheToken) {
  LoopbackServer server;
  PlayerDevice device;
  Hosts hosts("", server.url());
  const std::string token = "fcm-TOKEN-d7f3a9c1e5b2";
  const std::string ip = R"({"countryCode":"BR","query":"203.0.113.9"})";
  SaveData::SetFCMToken(token);
  SaveData::SetIpInfo(ip);
  SaveData::SetUserNotificationOpened(false);
  // Every channel open, so that a line with the token would show.
  ZorvFramework::Log::SetCurLogFlag(ZorvFramework::Log::LogFlag::ALL);
  LogLines log;
  FCMMgr::S().Init();
  StepUntil(device, [&] { return log.Containing("[PostFCMToken] succeed") > 0; }, 8);
  ASSERT_EQ(server.requests().size(), 1u);
  const auto r = server.requests()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target.substr(0, r.target.find('?')), "/fcm/collect/");
  EXPECT_EQ(r.contentType, "application/json;charset=utf-8");
  std::vector<std::string> order;
  auto q = QueryOf(r.target, &order);
  EXPECT_EQ(order, (std::vector<std::string>{"app_ver", "platform", "timestamp", "sign"}));
  EXPECT_EQ(q["sign"], GameUtilities::GetMD5Lower("app_ver=" + q["app_ver"] + "&platform=android&timestamp=" +
                                                  q["timestamp"] + GameSettings::Get("pushSignKey")));
  const std::string expected = Kivra::Format(
      R"({{"uuid":"{0}","fcm_token":"{1}","utc_offset":"00:00:00","location_info":{2},"platform":"android","push_flag":"0"}})",
      Tarvo::Tools::DeviceTools::GetDevice(), token, Kivra::Json::Write(Kivra::Value(ip)));
  EXPECT_EQ(r.body, expected);

  for (auto& [level, line] : log.all) EXPECT_EQ(line.find(token), std::string::npos) << line;
  EXPECT_GT(log.Containing("[FirebaseMessageMgr] PostToken: token = "), 0);
  EXPECT_GT(log.Containing("[PostFCMToken] 200"), 0);
  EXPECT_GT(log.Containing("[PostFCMToken] succeed"), 0);
}

TEST(NetHttp, WithTheShippedSettingsNothingIsAsked) {
  LoopbackServer server;  // listening, but named nowhere
  PlayerDevice device;
  SaveData::SetFCMToken("fcm-token");
  FCMMgr::S().Init();
  RemoteConfigMgr::S().Init();
  size_t most = 0;
  StepUntil(
      device,
      [&] {
        most = std::max(most, Host::Http().pendingCount());
        return false;
      },
      0.5);
  EXPECT_EQ(most, 0u);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(SaveData::IpInfo(), "");
}
