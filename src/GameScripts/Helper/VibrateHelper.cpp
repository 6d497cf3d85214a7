/*
 * Plays a vibration through the host, asking the experiment groups and the player's setting on
 * each call, so a change counts from the next tap.
 */
#include "GameScripts/Helper/VibrateHelper.h"

#include "Engine/Core/Format.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/SaveData.h"
#include "Host/Vibration.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

void VibrateHelper::Vibrate() { Vibrate(_amplitude, _frequency, _duration); }

void VibrateHelper::Vibrate(float amplitude, float frequency, float duration) {
  if (!GetHapticSetting()) return;
  ZorvFramework::Log::logRed(Kivra::Format("Vibrate-{0}-{1}-{2}", amplitude, frequency, duration));
  Host::Vibration().Play(amplitude, frequency, duration);
}

bool VibrateHelper::GetHapticSetting() {
  ABTestMgr& ab = ABTestMgr::S();
  const int off = ab.GetABTestGroup(ABTestMgr::TEST_Shockoff);
  // Decided before TestShock is asked: group 1 here silences even a player in group 2 there.
  if (off == 1) return false;
  if (off == 2 || ab.GetABTestGroup(ABTestMgr::TestShock) == 2) return SaveData::Vibration();
  return false;
}

}  // namespace MainGame
