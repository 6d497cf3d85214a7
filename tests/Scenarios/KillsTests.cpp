// The real executable, driven over the automation server as a player's
// fingers would (tiles, the shop, the store's sheet, claim buttons), killed
// with SIGKILL at a random moment. After each kill the game starts again in
// this process on what reached the disk and must reach a board that can be
// cleared, with every paid order granted exactly once: the purchase ledger
// grows by the price of one product for each new order, and no paid
// consumable is left undelivered. A failure names its seed and round.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Assets/Assets.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/SaveData.h"
#include "Host/Desktop/AppStore/DesktopAppStore.h"
#include "Host/Paths.h"
#include "Scenarios/AutomationClient.h"
#include "Scenarios/ScreenWays.h"
#include "support/FirstScreen.h"
#include "support/LevelDevice.h"
#include "support/ShippedGame.h"

extern char** environ;

using namespace Scenarios;
namespace fs = std::filesystem;
using JsonText = nlohmann::json;

namespace {

constexpr int kPurchasesSpace = 2;  // the store's own records, beside the player's data

// The app folder with automation switched on: the executable linked in,
// the assets copied (the resource index does not follow links) and the
// build configuration rewritten.
bool AppWithAutomation(const fs::path& to, int port) {
  const fs::path from = TERCET_APP_DIR;
  std::error_code ec;
  fs::create_directories(to);
  fs::create_hard_link(from / "tercet", to / "tercet", ec);
  if (ec) fs::copy_file(from / "tercet", to / "tercet", ec);
  fs::copy(from / "assets", to / "assets", fs::copy_options::recursive, ec);
  if (ec) return false;
  std::ifstream in(from / "assets/Resources/Config/AppConfig.json");
  JsonText config = JsonText::parse(in, nullptr, false);
  if (config.is_discarded()) return false;
  config["supportUIAutomation"] = true;
  config["uiAutomationPort"] = port;
  in.close();
  std::ofstream(to / "assets/Resources/Config/AppConfig.json") << config.dump(2);
  return fs::exists(to / "tercet");
}

class Client : public AutomationClient {
 public:
  // The answer, or null when the game is gone or its line is no JSON.
  JsonText Ask(const JsonText& request) {
    std::optional<std::string> line = AskLine(request.dump());
    if (!line) return nullptr;
    JsonText j = JsonText::parse(*line, nullptr, false);
    return j.is_discarded() ? JsonText(nullptr) : j;
  }
  bool Tap(float x, float y) {
    for (const char* phase : {"down", "up"})
      if (Ask({{"op", "pointer"}, {"phase", phase}, {"x", x}, {"y", y}}).is_null()) return false;
    return true;
  }
};

struct Spot {
  std::string path;
  float x, y;
};

std::vector<Spot> Nodes(const JsonText& tree) {
  std::vector<Spot> out;
  const JsonText& nodes = tree.is_object() && tree.contains("nodes") ? tree["nodes"] : tree;
  if (!nodes.is_array()) return out;
  for (const JsonText& n : nodes) {
    // The rectangle is [x, y, width, height].
    if (!n.contains("rect") || !n["rect"].is_array() || n["rect"].size() != 4) continue;
    const JsonText& r = n["rect"];
    out.push_back(
        {n.value("path", ""), r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2});
  }
  return out;
}

bool Has(const std::vector<Spot>& nodes, std::string_view part) {
  for (auto& n : nodes)
    if (n.path.find(part) != std::string::npos) return true;
  return false;
}

// What the store keeps on disk: payments ever made, and the records left.
struct Ledger {
  int64_t orders = 0;
  std::vector<std::string> unfinished;  // products of paid, unfinished consumables
};

Ledger ReadLedger(const fs::path& db) {
  Ledger out;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT key, CAST(value AS TEXT) FROM entries WHERE space = ?1", -1, &s, nullptr);
    sqlite3_bind_int(s, 1, kPurchasesSpace);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      if (key == "orders") out.orders = std::stoll(text ? text : "0");
      if (!key.starts_with("purchase/") || !text) continue;
      JsonText r = JsonText::parse(text, nullptr, false);
      if (!r.is_discarded() && !r.value("finished", false)) out.unfinished.push_back(r.value("product", ""));
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(h);
  return out;
}

pid_t Launch(const fs::path& app, const fs::path& data) {
  std::vector<std::string> env{"XDG_DATA_HOME=" + data.string(), "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                               "HOME=" + data.string()};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).starts_with("PATH=") || std::string_view(*e).starts_with("LD_LIBRARY_PATH="))
      env.push_back(*e);
  std::vector<char*> envp;
  envp.reserve(env.size() + 1);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = (app / "tercet").string();
  char* argv[] = {exe.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, (data / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = -1;
  if (posix_spawn(&pid, exe.c_str(), &quiet, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&quiet);
  return pid;
}

// One stretch of play on the real executable until its kill.
void PlayUntilKilled(const fs::path& app, const fs::path& data, int port, std::mt19937& rng, std::string& what) {
  const pid_t pid = Launch(app, data);
  ASSERT_GT(pid, 0);
  struct Reap {
    pid_t pid;
    ~Reap() {
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  } reap{pid};
  Client client;
  ASSERT_TRUE(client.Connect(port, 30)) << "the automation server";
  std::vector<Spot> nodes;
  const auto ready = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!Has(nodes, "HomePanel") && !Has(nodes, "CardItemPool") && std::chrono::steady_clock::now() < ready) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    nodes = Nodes(client.Ask({{"op", "tree"}}));
  }
  ASSERT_TRUE(Has(nodes, "HomePanel") || Has(nodes, "CardItemPool")) << "home or a board after the start";
  // Half the rounds shop; all of them claim what is offered and play.
  const bool buying = rng() % 2 == 0;
  const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(300 + rng() % 5000);
  while (std::chrono::steady_clock::now() < killAt) {
    nodes = Nodes(client.Ask({{"op", "tree"}}));
    if (nodes.empty()) break;
    auto pick = [&](std::string_view part) -> const Spot* {
      std::vector<const Spot*> found;
      for (auto& n : nodes)
        if (n.path.ends_with(part)) found.push_back(&n);
      return found.empty() ? nullptr : found[rng() % found.size()];
    };
    // The sheet first, then what the round is about, then the board.
    const Spot* target = pick("TestStoreSheet/Panel/+Confirm");
    if (!target && buying) target = pick("/Buy");
    if (!target && buying) target = pick("/+Top/+Coins");
    if (!target && buying) target = pick("HomePanel/SafeArea/+Coins");
    if (!target) target = pick("/+Claim");
    if (!target) target = pick("/+Continue");
    if (!target) target = pick("CardItemPool/Content/Hit");
    if (!target) target = pick("HomePanel/SafeArea/+Play");
    if (!target) target = pick("/+Close");
    if (!target) continue;
    what = target->path;
    client.Tap(target->x, target->y);
    // Now and then the kill lands just after the payment, before or during its delivery.
    if (what.ends_with("+Confirm") && rng() % 2 == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 250));
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + rng() % 150));
  }
}

}  // namespace

TEST(Kills, ARealRunKilledAtRandomStartsOnAClearableBoardAndKeepsEveryPayment) {
  if (!TestSupport::LevelDevice::HavePackedAssets() || !fs::exists(TERCET_APP_DIR "/tercet"))
    GTEST_SKIP() << "no packed game";
  const uint32_t seed = 7;
  std::mt19937 rng(seed);
  const fs::path root = fs::temp_directory_path() / ("tercet-kills-" + std::to_string(getpid()));
  const fs::path data = root / "data";
  fs::create_directories(data);
  const int port = 20000 + int(getpid() % 20000);
  ASSERT_TRUE(AppWithAutomation(root / "app", port));
  float cost = 0;  // the ledger as last verified
  int64_t orders = 0;
  int granted = 0;  // orders paid over all rounds
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round);
    std::string last;
    PlayUntilKilled(root / "app", data, port, rng, last);
    if (HasFatalFailure()) break;
    const Ledger ledger = ReadLedger(data / "tercet/store.db");
    ASSERT_GE(ledger.orders, orders);
    std::printf("round %d: killed after a tap on %s; %lld orders, %zu undelivered\n", round, last.c_str(),
                static_cast<long long>(ledger.orders), ledger.unfinished.size());

    // The next start, here: deliveries, then home or a board that clears.
    Host::SetAppFolder(TERCET_APP_DIR);
    TestApp game(Testing::Shipped({.wallClockMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                                      std::chrono::system_clock::now().time_since_epoch())
                                                      .count(),
                                   .dataHome = data.string(),
                                   .expectedErrors = {"True", "False"}}));
    ASSERT_TRUE(Testing::WaitForFirstScreen(game)) << "killed at " << last;
    game.Run(3);
    std::string tried;
    ASSERT_TRUE(WayOut(game, tried)) << "killed at " << last << "; after" << tried;
    auto* ui = ZorvFramework::UIMgr::S();
    if (auto* home = ui->FindPanel<HomePanel>(); home && home->node()->activeInHierarchy()) {
      ASSERT_TRUE(game.Tap("UIRoot/PanelRoot/HomePanel/SafeArea/+Play"));
      ASSERT_TRUE(game.WaitFor(
          [ui] {
            auto* g = ui->FindPanel<GamePanel>();
            return g && g->Board() && g->Board()->IsBuilt();
          },
          10, "a board from home"));
    }
    game.Run(1);
    auto* board = ui->FindPanel<GamePanel>()->Board();
    EXPECT_EQ(board->CheckInvariant(), "") << "killed at " << last;
    bool free = false;
    for (auto& c : board->BoardTiles()) free = free || c->CanTouch();
    EXPECT_TRUE(free || !board->CheckHasTile()) << "a tile to tap, killed at " << last;

    // Every new order granted once, and nothing paid left undelivered.
    const float now = MainGame::SaveData::PurchaseCost();
    for (auto& r : Host::Desktop::DesktopAppStore::Running().Records())
      EXPECT_TRUE(r.finished || r.purchase.type != Host::ProductType::Consumable)
          << r.purchase.productId << " paid and not delivered";
    // The ledger grew by the prices of exactly the new orders, in cents.
    const int64_t paid = ledger.orders - orders;
    std::set<int64_t> sums{0};
    for (int64_t k = 0; k < paid; ++k) {
      std::set<int64_t> next;
      for (int64_t sum : sums)
        for (const auto& info : MainGame::PurchaseHelper::S().GetShopInfos(false))
          next.insert(sum + std::llround(info.price * 100));
      sums = std::move(next);
    }
    const int64_t grew = std::llround((now - cost) * 100);
    EXPECT_TRUE(sums.contains(grew)) << paid << " new orders, the ledger grew by " << grew << " cents (killed at "
                                     << last << ")";
    granted += int(paid);
    cost = now;
    orders = ledger.orders;
  }
  testing::Test::RecordProperty("orders", granted);
  std::printf("%d orders paid across the kills\n", granted);
  std::error_code ec;
  fs::remove_all(root, ec);
}
