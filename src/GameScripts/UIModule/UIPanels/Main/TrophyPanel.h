#pragma once
// The trophy shelf of the daily challenge: one cup per month, lit once
// earned. Opened with a month key right after that trophy was collected, it
// flies the cup onto its place and lights it.
#include <optional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class TrophyLine;
class TrophyItem;

class TrophyPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(TrophyPanel, ZorvFramework::AbstractPanel, line)
  ZORV_UI_INFO(TrophyPanel)
 public:
  // The shelf-row template.
  Kivra::Ref<Kivra::Node> line;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  bool CheckHasTrophy(const Kivra::DateTime& date) const;
  TrophyItem* GetTrophyItem() const;
  Kivra::Routine PlayCollectTrophy();

 private:
  void InitView();
  void InitTrophies();
  Kivra::Routine PlayEnterAnim();
  Kivra::Routine OnBackClick();

  Kivra::Ref<Kivra::CanvasGroup> canvasGroup;
  Kivra::Ref<Kivra::UIImage> Light;
  Kivra::Ref<Kivra::Node> Content;
  Kivra::Ref<Kivra::Node> Curtain;
  Kivra::Ref<Kivra::Button> Back;
  Kivra::Ref<Kivra::UIImage> Trophy;
  std::vector<Kivra::Ref<TrophyLine>> _lines;
  std::optional<std::string> _key;
  bool _closed = false;
};

}  // namespace MainGame
