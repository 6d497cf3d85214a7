#pragma once
// The daily rush: ten steps of rewards for the levels passed today, a line
// that grows to today's count, and a countdown to midnight. Opened with [1] or
// [close action, 1]. The steps reached since the last opening are paid in the
// frame that stores the count shown; the line and the rows then show it.
#include <optional>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"

namespace MainGame {

class RewardViewItem;

class DailyRushPanel : public BaseDialogPanel {
  KIVRA_COMPONENT(DailyRushPanel, BaseDialogPanel)
  ZORV_UI_INFO(DailyRushPanel)
 public:
  static constexpr float elementHeight = 212, spacing = 20, topPadding = 50, bottomPadding = 200;
  static constexpr int totalCount = 10;

  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  void OnCloseClick();
  int GetRewardIndex(int levelId) const;
  float GetFloat(int levelid, bool apply);
  Kivra::Routine CheckJindu(int OLD_levelID, int levelID, std::function<void()> action);
  void ScrollToIndex(int index, bool isAnimation);
  Kivra::Routine CheckTimeRange();
  Kivra::Routine OpenTipsClickState();

  const std::vector<Kivra::Ref<RewardViewItem>>& rows() const { return m_RewardViewList; }
  bool closeRefused() const { return OnCloseState; }

 private:
  void InitUI();
  Kivra::Routine InitData();
  void OnTipsViewClick();
  void OnCoinsClick();

  std::optional<ZorvFramework::UIAction> m_OnCloseCallback;
  std::vector<Kivra::Ref<RewardViewItem>> m_RewardViewList;
  std::vector<Kivra::Ref<Kivra::Node>> m_RewardViewIndexPosList;
  bool OnCloseState = true;
  bool _closed = false;
  std::vector<int> m_RewardIndexList;
  int reachedLevel = 0, MaxRushCount = 0;
  bool CloseTipsClick = true;
  uint32_t _countdown = 0;

  Kivra::Ref<Kivra::Button> CoinsView;
  Kivra::Ref<Kivra::Button> Close;
  Kivra::Ref<Kivra::Button> TipsClickBtn;
  Kivra::Ref<Kivra::Text> TitleTips;
  Kivra::Ref<Kivra::ScrollRect> DailyScrollView;
  Kivra::Ref<Kivra::Node> ScrollContent;
  Kivra::Ref<Kivra::Node> DailyRushitem;
  Kivra::Ref<Kivra::UIImage> lint;
  Kivra::Ref<Kivra::Node> LintLight;
  Kivra::Ref<Kivra::Text> ProgressLevelID;
  Kivra::Ref<Kivra::Text> TimeText;
  Kivra::Ref<Kivra::Button> TipsViewSum;
};

}  // namespace MainGame
