#pragma once
// The top-layer panel of toasts, reward flights and the routing of game
// results: the game reaches it through PanelHelper, never opens it itself,
// and it stays open for the rest of the run.
#include <string_view>

#include "Engine/Core/Math.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class GameReward;
class GameToast;

class EffectPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(EffectPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(EffectPanel)
 public:
  void AutoUIInit() override;
  void OnUIInit() override;
  void OnEnable() override;
  void OnDisable() override;

  // Opens the screen of a game result.
  void ShowEffect(GameResult result);
  // A toast of the text for `time` seconds.
  void ShowMessage(std::string_view message, float time);
  // The reward flight from the world position `pos`, coins towards `tf`.
  void ShowGameReward(RewardType type, Kivra::Node* tf, Kivra::Vec3 pos, bool notify);
  // Hides the toast.
  void RemoveEffect();

  Kivra::Ref<GameReward> GameReward_GameReward;
  Kivra::Ref<GameToast> Message_GameToast;

 private:
  void OnRankViewClosed(int id, const ZorvFramework::EventParams& args);
};

}  // namespace MainGame
