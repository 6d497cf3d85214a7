#pragma once
// The result screen of a won daily level: the won date, the 50 coins of the
// first win of today's challenge (already paid with the pass; shown here),
// and Continue, which hands back to the game screen with `DailyContinue`.
#include <optional>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Model/RewardInfo.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class DailySucceedPanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(DailySucceedPanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(DailySucceedPanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;
  void OnClose() override;

  // The opening's two moments: the reward (or Continue) appears, then the opening ends.
  void ShowReward();
  void OnAnimatorFinished();

  const std::optional<RewardInfo>& reward() const { return _info; }

 private:
  void InitView();
  Kivra::Routine InitReward();
  Kivra::Routine PlayOpening();
  void OnContinueClick();
  void OnSettingsClick();
  void OnCoinsViewClick();
  void OnLanguageChange(int id, const ZorvFramework::EventParams& args);
  void ShowCoins(int coins);

  Kivra::Ref<Kivra::Node> NewTop;
  Kivra::Ref<Kivra::CanvasGroup> TitleTextSum;
  Kivra::Ref<Kivra::Text> NewLevel;
  Kivra::Ref<Kivra::Node> Banner;
  Kivra::Ref<Kivra::Text> Level;
  Kivra::Ref<Kivra::Button> Settings;
  Kivra::Ref<Kivra::Button> CoinsView;
  Kivra::Ref<Kivra::Text> CoinsText;
  Kivra::Ref<Kivra::Node> CoinsIcon;
  Kivra::Ref<Kivra::Node> Rewards;
  Kivra::Ref<Kivra::Text> RewardsText;
  Kivra::Ref<Kivra::Button> Continue;

  std::optional<RewardInfo> _info;
  bool _animing = true;
  Kivra::DateTime _date;
};

}  // namespace MainGame
