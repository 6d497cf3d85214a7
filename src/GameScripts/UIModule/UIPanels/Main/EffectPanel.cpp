/*
 * Turns game results into screens and passes toasts and reward flights on to two child widgets. A
 * result arrives through ShowEffect, either from a caller or from the event that the rank view has
 * closed, and a switch picks the panel to open. The panel keeps no state of its own between calls
 * beyond the two widget references.
 */
#include "GameScripts/UIModule/UIPanels/Main/EffectPanel.h"

#include <string>
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/UIModule/Components/Effect/GameReward.h"
#include "GameScripts/UIModule/Components/Effect/GameToast.h"
#include "GameScripts/UIModule/UIPanels/Dialog/GameRevivePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/GameSucceedPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/PassAllPanel.h"
#include "GameScripts/UIModule/UIPanels/Main/ScenePanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

ZORV_REGISTER_PANEL(EffectPanel, 0, 0)
ZORV_BIND_UI(EffectPanel, {"+GameReward", &EffectPanel::GameReward_GameReward},
             {"+Message", &EffectPanel::Message_GameToast})

using ZorvFramework::UIMgr;

// Hides the toast once at the start, so it stays out of sight until the first message.
void EffectPanel::OnUIInit() {
  AbstractPanel::OnUIInit();
  RemoveEffect();
}

// Listens while enabled; OnDisable removes the same handler, so the pair must name the same event
// and method.
void EffectPanel::OnEnable() {
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::RankViewClosed,
                                               ZorvFramework::OnEvent(this, &EffectPanel::OnRankViewClosed));
}

void EffectPanel::OnDisable() {
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::RankViewClosed,
                                                 ZorvFramework::OnEvent(this, &EffectPanel::OnRankViewClosed));
}

// A closed rank view continues with the normal screen of a passed level.
void EffectPanel::OnRankViewClosed(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  ShowEffect(GameResult::PassedLevel);
}

void EffectPanel::ShowEffect(GameResult result) {
  UIMgr* ui = UIMgr::S();
  if (!ui) return;
  switch (result) {
    case GameResult::PassedLevel:
      // A success screen that is already open is told to show the level again instead of being
      // opened a second time.
      if (GameSucceedPanel* open = ui->FindPanel<GameSucceedPanel>())
        open->ShowPassedLevel();
      else
        ui->OpenPanel<GameSucceedPanel>();
      break;
    case GameResult::Revive:
      // The revive dialog gets the current game mode from the level cache.
      ui->OpenPanel<GameRevivePanel>({LevelCacheMgr::S().GetGameMode()});
      break;
    case GameResult::PassedAll:
      ui->OpenPanel<PassAllPanel>({true});
      break;
    case GameResult::NextScene:
      ui->OpenPanel<ScenePanel>();
      break;
    case GameResult::PassedDaily:
      // The daily success screen's own panel opens it by name.
      PanelHelper::OpenPanelByName("DailySucceedPanel");
      break;
    // Other results open nothing here.
    default:
      break;
  }
}

// The text is copied into a string for the toast; without a toast widget the message is dropped.
void EffectPanel::ShowMessage(std::string_view message, float time) {
  if (Message_GameToast) Message_GameToast->ShowMessage(std::string(message), time);
}

// Coins fly from pos to tf and carry the notify flag. The three props use pos alone, so tf and
// notify have no effect for them, and other reward types show nothing.
void EffectPanel::ShowGameReward(RewardType type, Kivra::Node* tf, Kivra::Vec3 pos, bool notify) {
  if (!GameReward_GameReward) return;
  if (type == RewardType::Coins)
    GameReward_GameReward->ShowAddCoins(tf, pos, notify);
  else if (type == RewardType::Undo || type == RewardType::Solve || type == RewardType::Shuffle)
    GameReward_GameReward->ShowAddProps(type, pos);
}

void EffectPanel::RemoveEffect() {
  if (Message_GameToast) Message_GameToast->node()->SetActive(false);
}

}  // namespace MainGame
