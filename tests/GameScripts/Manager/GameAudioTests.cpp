// The sound experiments' merge chain and the tap's vibration rules.
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Assets/Assets.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/VibrateHelper.h"
#include "GameScripts/Manager/AudioControllerMgr.h"
#include "GameScripts/SaveData.h"
#include "Host/Desktop/Journal.h"
#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::PlayerDevice;

namespace {
// The packed sounds, so that every name played is one the game ships.
void ShippedSounds() {
  // Selects SDL's driver without sound output, so the tests need no audio hardware. It has to be
  // set before anything opens the audio device.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Kivra::Assets::Get().SetRoot(TERCET_APP_DIR "/assets");
  ZorvFramework::ResMgr::S()->Init();
}
}  // namespace

TEST(MergeChain, TriplesInsideTheWindowCountUpAndARevivedLossKeepsTheChain) {
  PlayerDevice device;
  ShippedSounds();
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Syllabic_814_2, 3);
  AudioControllerMgr& audio = *AudioControllerMgr::S();
  std::vector<int> counts;
  auto merge = [&] {
    audio.PlayTestSyllabicAudio(true);
    counts.push_back(audio._callCount);
  };
  for (int i = 0; i < 4; ++i) {
    merge();
    device.Step(60);
  }
  // One second has already passed since the fourth merge, so these four make five. That is beyond
  // the 4 s window, and the count starts again at 1.
  device.Step(4 * 60);
  merge();
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 1}));
  EXPECT_EQ(audio.SyllabicTimeout, 4);

  // Lost 2 s after a triple, revived 30 s later: the next triple goes on from 2.
  device.Step(2 * 60);
  // Keeps the 2 s gone since the last triple at the moment of the loss, and CheckSetReviewTime
  // puts it back on revival. The 30 s between do not count: 2 s lies inside the window, so 1
  // becomes 2, where 32 s would give 1.
  audio.CheckReviewTime();
  device.Step(30 * 60);
  audio.CheckSetReviewTime();
  merge();
  EXPECT_EQ(counts.back(), 2);

  // A new level starts a new chain; without the test nothing is counted.
  audio.Reset();
  merge();
  EXPECT_EQ(counts.back(), 1);
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Syllabic_814_2, 1);
  merge();
  // Still inside the window, a counted merge would have made this 2.
  EXPECT_EQ(counts.back(), 1);
}

TEST(TapVibration, OnlyTheShockTestsAndThePlayersSettingTurnItOn) {
  PlayerDevice device;
  auto plays = [] {
    int n = 0;
    // Counts over the whole journal of the run, so the checks compare with an earlier count and
    // not with zero.
    for (auto& line : Host::Desktop::Journal::Read(Host::Desktop::Journal::Running()->path()))
      n += line.Find("service")->AsString() == "vibration" && line.Find("call")->AsString() == "play";
    return n;
  };
  SaveData::SetVibration(true);
  EXPECT_FALSE(VibrateHelper::GetHapticSetting()) << "no group written: a new install never vibrates";
  // Group 2 of either test turns vibration on, provided the player's setting is on too. The first
  // case shows that group 1 of TEST_Shockoff overrules group 2 of TestShock, and the fourth that
  // group 0 leaves the choice to TestShock.
  struct {
    int shockoff, shock;
    bool setting, vibrates;
  } cases[] = {{1, 2, true, false}, {2, 0, true, true}, {2, 0, false, false}, {0, 2, true, true}, {3, 0, true, false}};
  for (auto& c : cases) {
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Shockoff, c.shockoff);
    ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestShock, c.shock);
    SaveData::SetVibration(c.setting);
    EXPECT_EQ(VibrateHelper::GetHapticSetting(), c.vibrates) << c.shockoff << " " << c.shock << " " << c.setting;
  }
  const int before = plays();
  VibrateHelper::Vibrate();
  EXPECT_EQ(plays(), before) << "the last case does not vibrate";
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Shockoff, 2);
  SaveData::SetVibration(true);
  VibrateHelper::Vibrate();
  EXPECT_EQ(plays(), before + 1);
}

TEST(Music, HomeToGameFadesOutForAsLongAsItWasLoudThenFadesTheGameMusicIn) {
  PlayerDevice device;
  ShippedSounds();
  AudioHelper::S().PlayHomeBGM();
  device.Step(6 * 60);
  ZorvFramework::AudioMgr::AudioUnit* unit = ZorvFramework::AudioMgr::S()->GetBGUnit();
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->audioName(), "bgm_home");
  EXPECT_NEAR(unit->GetVolume(), 1.0f, 0.01f);

  AudioHelper::S().PlayGameBGM();
  // Half a second at 60 frames a second. The old track is still the one playing, because the new
  // one starts only when the fade is over.
  device.Step(30);
  EXPECT_EQ(unit->audioName(), "bgm_home");
  EXPECT_GT(unit->GetVolume(), 0.0f) << "half way through a 1 s fade";
  EXPECT_LT(unit->GetVolume(), 0.9f);
  device.Step(40);
  // Fetched again, because the game music may play in another unit than the one held so far.
  unit = ZorvFramework::AudioMgr::S()->GetBGUnit();
  EXPECT_EQ(unit->audioName(), "bgm_game");
  device.Step(5 * 60);
  // The game music settles at 0.6, not at the full volume the home music reached.
  EXPECT_NEAR(unit->GetVolume(), 0.6f, 0.01f);
}
