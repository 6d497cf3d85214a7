#pragma once
// The top-layer panel of toasts, reward flights and the routing of game results.
#include <string_view>

#include "Engine/Core/Math.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

// TODO: planned header, not written yet. Without a registration the UI
// manager opens nothing for it.
class EffectPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(EffectPanel, ZorvFramework::AbstractPanel)
 public:
  // TODO: opens the screen of a game result.
  void ShowEffect(GameResult result) { (void)result; }
  // TODO: a toast of the text for `time` seconds.
  void ShowMessage(std::string_view message, float time) { (void)message, (void)time; }
  // TODO: the reward flight from `pos`, coins towards `tf`.
  void ShowGameReward(RewardType type, Kivra::Node* tf, Kivra::Vec3 pos, bool notify) {
    (void)type, (void)tf, (void)pos, (void)notify;
  }
  // TODO: hides the toast.
  void RemoveEffect() {}
};

}  // namespace MainGame
