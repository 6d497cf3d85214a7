#pragma once
// The scene-change screen: it presents the next level's new background scene
// and starts that level.
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/SceneInfo.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class SceneBackground;

class ScenePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(ScenePanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(ScenePanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnContinueClick();
  void NotifyUpdateScene();
  const SceneInfo& info() const { return _info; }
  // The scene's level range, title and message in the current language, into
  // whichever of the three texts are bound; the level-complete view shows them too.
  static void ShowTexts(const SceneInfo& info, Kivra::Text* level, Kivra::Text* title, Kivra::Text* message);

  Kivra::Ref<Kivra::CanvasGroup> canvas;
  Kivra::Ref<SceneBackground> Background;
  Kivra::Ref<Kivra::Text> Title, Level, Message;
  Kivra::Ref<Kivra::Button> Continue;

 private:
  SceneInfo _info;
  bool _left = false;
};

}  // namespace MainGame
