// Each stored value in turn replaced by rubbish: after a little play, every
// entry the game wrote to the player's store is damaged alone, and the game
// must start on it, reach home or a board with nothing stuck over it, and
// take a tap there. Error lines are allowed, but each names the damaged key.
// Encrypted values get rubbish under the game's key, so each reader meets
// text it cannot parse; other values get bytes that decrypt to nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Engine/Assets/Assets.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Utilities/CryptoUtility.h"
#include "Host/Paths.h"
#include "Scenarios/ScreenWays.h"
#include "support/FirstScreen.h"
#include "support/LevelDevice.h"
#include "support/ShippedGame.h"

using namespace Scenarios;
namespace fs = std::filesystem;

namespace {

struct Entry {
  int space;
  std::string key;
  int kind;
  std::string text;  // the value as text
};

constexpr const char* kStoreFile = "tercet/store.db";
constexpr const char* kRubbish = "\x01\xff{\"rubbish\":[ 9e999 \xc3";

Testing::TestAppOptions Shipped(const std::string& home, std::vector<std::string> expected = {}) {
  Host::SetAppFolder(TERCET_APP_DIR);
  return Testing::Shipped({.dataHome = home, .expectedErrors = std::move(expected)});
}

std::vector<Entry> Entries(const std::string& db) {
  std::vector<Entry> out;
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(handle, "SELECT space, key, kind, CAST(value AS TEXT) FROM entries ORDER BY space, key", -1, &s,
                       nullptr);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
      out.push_back({sqlite3_column_int(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                     sqlite3_column_int(s, 2), text ? text : ""});
    }
    sqlite3_finalize(s);
  }
  sqlite3_close(handle);
  return out;
}

bool Damage(const std::string& db, const Entry& entry, const std::string& rubbish) {
  sqlite3* handle = nullptr;
  bool done = sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  sqlite3_stmt* s = nullptr;
  done = done && sqlite3_prepare_v2(handle, "UPDATE entries SET kind = ?1, value = ?2 WHERE space = ?3 AND key = ?4",
                                    -1, &s, nullptr) == SQLITE_OK;
  if (done) {
    sqlite3_bind_int(s, 1, int(Value::Kind::String));
    sqlite3_bind_text(s, 2, rubbish.data(), int(rubbish.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 3, entry.space);
    sqlite3_bind_text(s, 4, entry.key.c_str(), -1, SQLITE_TRANSIENT);
    done = sqlite3_step(s) == SQLITE_DONE && sqlite3_changes(handle) == 1;
  }
  sqlite3_finalize(s);
  sqlite3_close(handle);
  return done;
}

// A little play: into a level, a few tiles, home, the shop and back.
void PlayALittle(TestApp& app) {
  ASSERT_TRUE(Testing::WaitForFirstScreen(app));
  for (int i = 0; i < 12; ++i) {
    for (const auto& node : app.Tree())
      if (node.path.ends_with("CardItemPool/Content/Hit") && node.rect) {
        app.TapAt({node.rect->x + node.rect->width / 2, node.rect->y + node.rect->height / 2});
        break;
      }
    app.Run(0.4);
  }
  std::string tried;
  ASSERT_TRUE(WayOut(app, tried)) << tried;
  app.Run(2);
}

}  // namespace

TEST(Damage, EachStoredValueReplacedByRubbishStillStartsAndPlays) {
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets";
  const fs::path root = fs::temp_directory_path() / ("tercet-damage-" + std::to_string(getpid()));
  const fs::path pristine = root / "pristine";
  fs::create_directories(pristine);
  {
    TestApp app(Shipped(pristine.string()));
    PlayALittle(app);
    if (HasFatalFailure()) return;
    // Once more as a returning player, so home and its screens write theirs.
    app.Restart();
    ASSERT_TRUE(Testing::SettleOnHome(app));
    app.Run(3);
  }
  const std::vector<Entry> entries = Entries((pristine / kStoreFile).string());
  ASSERT_GT(entries.size(), 20u) << "the game's keys after a little play";
  const std::string& key = MainGame::Constants::CryptoKey();
  int started = 0;
  // Error lines that do not say which value was damaged.
  std::string unnamed;
  for (const Entry& entry : entries) {
    SCOPED_TRACE("damaged: " + entry.key);
    const fs::path home = root / "damaged";
    fs::remove_all(home);
    fs::copy(pristine, home, fs::copy_options::recursive);
    // Rubbish under the game's key where the value was encrypted.
    const bool encrypted = entry.kind == int(Value::Kind::String) && CryptoUtility::DecryptString(entry.text, key);
    const std::string rubbish =
        encrypted ? CryptoUtility::EncryptString(kRubbish, key).value_or(kRubbish) : std::string(kRubbish);
    ASSERT_TRUE(Damage((home / kStoreFile).string(), entry, rubbish));
    // Every error line is let through here and sorted afterwards.
    TestApp app(Shipped(home.string(), {""}));
    ASSERT_TRUE(Testing::WaitForFirstScreen(app)) << "starts";
    std::string tried;
    ASSERT_TRUE(WayOut(app, tried)) << "home or a board, after" << tried << ", on " << ActiveScreens(app);
    // A tap there works: home's play opens a board; a board takes a tile.
    auto* ui = ZorvFramework::UIMgr::S();
    if (auto* home = ui->FindPanel<HomePanel>(); home && home->node()->activeInHierarchy()) {
      ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/HomePanel/SafeArea/+Play"));
      ASSERT_TRUE(app.WaitFor(
          [ui] {
            auto* game = ui->FindPanel<GamePanel>();
            return game && game->Board() && game->Board()->IsBuilt();
          },
          10, "a board from home"));
    }
    app.Run(1);
    auto* game = ui->FindPanel<GamePanel>();
    ASSERT_TRUE(game && game->Board() && game->Board()->IsBuilt()) << ActiveScreens(app);
    EXPECT_EQ(game->Board()->CheckInvariant(), "");
    ++started;
    for (const auto& line : app.log().lines())
      if (line.level >= LogLevel::Error && line.text.find(entry.key) == std::string::npos)
        unnamed += entry.key + ": " + line.text.substr(0, 120) + "\n";
  }
  testing::Test::RecordProperty("keysDamaged", started);
  std::printf("%d stored values damaged in turn\n", started);
  EXPECT_EQ(unnamed, "") << "error lines that do not name the damaged key";
  fs::remove_all(root);
}
