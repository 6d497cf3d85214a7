// A skin confirmed in the middle of a level redraws the tiles already on the
// board, not only those dealt later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameScripts/Helper/TileHelper.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/SaveData.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "support/BoardRig.h"

using namespace BoardTest;
using MainGame::GameEvent;
using MainGame::SaveData;
using MainGame::TileHelper;

TEST(SkinRedraw, TheBoardTakesTheNewSkinAtOnce) {
  if (!TestSupport::LevelDevice::HavePackedAssets()) GTEST_SKIP() << "no packed assets; build the app first";
  Rig rig;  // a fresh player: the default skin
  LevelLayers layers;
  for (int i = 0; i < 9; ++i) layers[1].emplace_back(i / 3 * 2, i % 3 * 2, i / 3 + 1);
  ASSERT_TRUE(rig.Build(layers));
  auto faces = [&] {
    std::vector<std::string> out;
    for (auto& c : rig.board->BoardTiles()) out.push_back(c->icon->sprite.name);
    return out;
  };
  auto expected = [&](int skin) {
    std::vector<std::string> out;
    for (auto& c : rig.board->BoardTiles()) out.push_back(TileHelper::GetTileIconWithId(c->Id(), skin).name);
    return out;
  };
  ASSERT_EQ(faces(), expected(0));
  ASSERT_NE(expected(0), expected(1)) << "the two skins must differ for the test to mean anything";

  // What the skin dialog's Confirm does.
  SaveData::SetUserSkin(1);
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::UserSkinHandle);
  rig.Step();
  EXPECT_EQ(faces(), expected(1));
}
