/*
 * Presents the scene that belongs to the level after the current one: opening looks it up, paints
 * its background, fills the texts and fades the panel in. The scene is kept in _info, so the log
 * entry on continue names the same id as the one on opening. Continue sends PlayNext, then
 * SceneChange, and closes the panel.
 */
#include "GameScripts/UIModule/UIPanels/Main/ScenePanel.h"

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/ConfigMgr.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/UIModule/Components/Common/SceneBackground.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace MainGame {

ZORV_REGISTER_PANEL(ScenePanel, 0, 0)
ZORV_BIND_UI(ScenePanel, {"+Background", &ScenePanel::Background}, {"Content/+Title", &ScenePanel::Title},
             {"Content/Level/+Level", &ScenePanel::Level}, {"Content/+Message", &ScenePanel::Message},
             {"Content/+Continue", &ScenePanel::Continue})

void ScenePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  canvas = node()->GetComponent<Kivra::CanvasGroup>();
  // Without a level manager the level counts as 1, so the scene of level 2 is looked up. Without a
  // config, _info keeps the value it had and the texts are filled from that.
  const int level = LevelMgr::S() ? LevelMgr::S()->Level() : 1;
  if (ConfigMgr* config = ConfigMgr::S()) _info = config->GetSceneInfo(level + 1);
  if (Background) Background->UpdateSceneWithLevel(level + 1);
  ShowTexts(_info, Level.Get(), Title.Get(), Message.Get());
  if (canvas) {
    canvas->alpha = 0;
    Kivra::Tween::Fade(canvas.Get(), 1, 0.2f);
  }
  if (Continue) Continue->onClick.Add(this, &ScenePanel::OnContinueClick);
  EventHelper::LogEvent("Background_Change_Show", "number", Kivra::Value(_info.id));
}

// Works only on its arguments and skips a null widget. The level text runs from lv + 1 to to, so
// lv 10 and to 20 give 11 and 20. Title and message use their translation key, or the plain string
// when the key is empty.
void ScenePanel::ShowTexts(const SceneInfo& info, Kivra::Text* level, Kivra::Text* title, Kivra::Text* message) {
  if (level)
    level->text =
        ZorvFramework::I18NMgr::GetCurStr(ZorvFramework::LanguageDefine::Switch_Bg_Level, {info.lv + 1, info.to});
  if (title) title->text = info.title_key.empty() ? info.title : ZorvFramework::I18NMgr::GetCurStr(info.title_key);
  if (message)
    message->text = info.content_key.empty() ? info.content : ZorvFramework::I18NMgr::GetCurStr(info.content_key);
}

void ScenePanel::OnContinueClick() {
  // Lets one tap through, so PlayNext is not sent again by a quick second tap.
  if (std::exchange(_left, true)) return;
  EventHelper::LogEvent("Background_Change_Click_Continue", "number", Kivra::Value(_info.id));
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::PlayNext);
  NotifyUpdateScene();
  CloseSelfPanel();
}

void ScenePanel::NotifyUpdateScene() { ZorvFramework::EnumEventSystem::S().Send(GameEvent::SceneChange); }

}  // namespace MainGame
