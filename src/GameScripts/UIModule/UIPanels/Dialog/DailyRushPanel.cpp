/*
 * Shows the daily rush as ten reward rows with a progress bar, a countdown and a line about the
 * next reward. Opening fills the fixed parts in InitUI, then InitData clones the rows, stores the
 * new shown count, pays the steps reached and moves the list and bar a frame later. GetRewardIndex
 * turns a pass count into a step and GetFloat into a bar height; CheckJindu animates between two
 * such heights. OnCloseState keeps the dialog from closing until InitData has finished.
 */
#include "GameScripts/UIModule/UIPanels/Dialog/DailyRushPanel.h"

#include <algorithm>
#include <any>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushCountdown.h"
#include "GameScripts/UIModule/Components/Daily/DailyRushWidgets.h"
#include "GameScripts/UserData.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDataTable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using ZorvFramework::I18NMgr;

ZORV_REGISTER_PANEL(DailyRushPanel, 0, 0)
ZORV_BIND_UI(DailyRushPanel, {"+CoinsView", &DailyRushPanel::CoinsView}, {"Content/+Close", &DailyRushPanel::Close},
             {"Content/Top/+TipsClickBtn", &DailyRushPanel::TipsClickBtn},
             {"Content/+TitleTips", &DailyRushPanel::TitleTips},
             {"Content/view/+DailyScrollView", &DailyRushPanel::DailyScrollView},
             {"Content/view/+DailyScrollView/Viewport/+Content", &DailyRushPanel::ScrollContent},
             {"Content/view/+DailyScrollView/Viewport/+Content/+DailyRushitem", &DailyRushPanel::DailyRushitem},
             {"Content/view/+DailyScrollView/Viewport/+Content/Progressbar/Image (1)/+lint", &DailyRushPanel::lint},
             {"Content/view/+DailyScrollView/Viewport/+Content/Progressbar/Image (1)/+lint/+LintLight",
              &DailyRushPanel::LintLight},
             {"Content/view/+DailyScrollView/Viewport/+Content/Progressbar/Image (1)/Image/+ProgressLevelID",
              &DailyRushPanel::ProgressLevelID},
             {"Content/Time/+TimeText", &DailyRushPanel::TimeText}, {"+TipsViewSum", &DailyRushPanel::TipsViewSum})

namespace {
UserData& Rush() { return *UserData::S(); }
constexpr int kSteps = 10;
}  // namespace

void DailyRushPanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  BaseDialogPanel::OnPanelOpen(args);
  // Cleared first, so that opening without an action does not keep the one from an earlier
  // opening.
  m_OnCloseCallback.reset();
  if (!args.empty())
    if (const auto* action = std::any_cast<ZorvFramework::UIAction>(&args[0])) m_OnCloseCallback = *action;
  OnCloseState = true;
  _closed = false;
  InitUI();
  InitData();
}

void DailyRushPanel::InitUI() {
  if (LintLight) LintLight->SetActive(false);
  if (Close) Close->onClick.Add(this, &DailyRushPanel::OnCloseClick);
  if (TipsClickBtn) TipsClickBtn->onClick.Add(this, [this] { OpenTipsClickState(); });
  if (TipsViewSum) {
    TipsViewSum->onClick.Add(this, &DailyRushPanel::OnTipsViewClick);
    TipsViewSum->node()->SetActive(false);
  }
  if (CoinsView) {
    CoinsView->onClick.Add(this, &DailyRushPanel::OnCoinsClick);
    if (Kivra::Node* count = CoinsView->node()->Find("Normal/Count"))
      if (auto* text = count->GetComponent<Kivra::Text>()) text->text = Kivra::Format("{0}", UserMgr::S().Coins());
  }
  CheckTimeRange();
  const int count = Rush().GetDailyRushCount();
  LevelMgr* levels = LevelMgr::S();
  const int level = levels ? levels->Level() : SaveData::GameLevel();
  // Shows the current level less today's count: level 57 with a count of 7 reads 50.
  if (ProgressLevelID) ProgressLevelID->text = Kivra::Format("LV\n{0}", level - count);
  reachedLevel = count;
  SaveData::SetGetDailyRushRewardState(false);
  if (!TitleTips) return;
  if (count >= UserData::MaxDailyRushCount) {
    TitleTips->text = I18NMgr::GetCurStr("DailyRush_FinishReward");
    return;
  }
  // Takes whole steps off the count until the rest no longer fills one. With step sizes of, say,
  // 2, 3 and 5, a count of 4 leaves reachedLevel at 2 and MaxRushCount at 3, so one pass is left
  // and the singular text is used.
  for (int n = 1; n <= kSteps; ++n) {
    MaxRushCount = UserData::GetMappedValue(n);
    if (reachedLevel < MaxRushCount) break;
    reachedLevel -= MaxRushCount;
  }
  const int left = MaxRushCount - reachedLevel;
  TitleTips->text =
      left >= 2 ? I18NMgr::GetCurStr("DailyRush_NextReward2", {left}) : I18NMgr::GetCurStr("DailyRush_NextReward1");
}

Kivra::Routine DailyRushPanel::InitData() {
  if (DailyRushitem && ScrollContent) {
    // Built from step 10 down, so index 0 of both row lists is step 10 and index 9 is step 1. The
    // 9 - index in the code below relies on this order.
    for (int step = kSteps; step >= 1; --step) {
      Kivra::Own<Kivra::Node> copy = Kivra::Clone(DailyRushitem.Get(), ScrollContent.Get());
      copy->SetName("RewardViewItem_" + std::to_string(step));
      copy->SetActive(true);
      if (auto* row = copy->GetComponent<RewardViewItem>()) {
        row->Init(step);
        m_RewardViewList.emplace_back(row);
        m_RewardViewIndexPosList.push_back(row->Count);
      }
    }
    DailyRushitem->SetActive(false);
  }
  // The leading 0 lines the list up with the steps: entry n is the threshold of step n.
  m_RewardIndexList = {0};
  for (int n = 1; n <= kSteps; ++n) m_RewardIndexList.push_back(Rush().GetDailyRushlLevelid(n));

  const bool pay = Rush().DailyRushReward();
  const int count = Rush().GetDailyRushCount();
  // Read before the new count is stored below; the bar's animation starts from this older count.
  const int shown = Rush().GetDailyRushShowA_count();
  const int index = GetRewardIndex(count);
  // The count shown and the steps it reached are stored in one frame.
  SaveData::SetGetDailyRushShowA_count(count);
  for (auto& row : m_RewardViewList)
    if (row) row->PayIfReached();

  // Gives the new rows a frame to be laid out before their positions are used.
  co_await Kivra::NextFrame();
  if (DailyScrollView) DailyScrollView->SetVerticalNormalizedPosition(0);
  if (pay) {
    ScrollToIndex(9 - index, true);
    // The action gets its own copy of the row references, so it does not reach back into the
    // panel.
    std::vector<Kivra::Ref<RewardViewItem>> rows = m_RewardViewList;
    CheckJindu(shown, count, [rows] {
      for (const auto& row : rows)
        if (row) row->CheckReward();
    });
    // CheckJindu is not awaited; its waits add up to 1.25 s and a frame, so it is done before
    // closing is allowed.
    co_await Kivra::Seconds(3.0f);
  } else {
    GetFloat(count, true);
    co_await Kivra::NextFrame();
    ScrollToIndex(9 - index, false);
  }
  OnCloseState = false;
}

// Finds the first step whose threshold is not below the count, as an index from 0. With thresholds
// 2, 5 and 10, counts 0 to 2 give 0, 3 to 5 give 1 and 6 gives 2. A count above the maximum gives
// 10, one past the last row.
int DailyRushPanel::GetRewardIndex(int levelId) const {
  if (levelId > UserData::MaxDailyRushCount) return 10;
  for (size_t i = 0; i < m_RewardIndexList.size(); ++i)
    if (m_RewardIndexList[i] >= levelId) return i <= 1 ? 0 : int(i) - 1;
  return 10;
}

// Returns the bar's height for a count and resizes the bar only when apply is set, so CheckJindu
// can ask for a target without moving anything.
float DailyRushPanel::GetFloat(int levelid, bool apply) {
  // A count above the last step draws as the last step.
  levelid = std::min(levelid, UserData::MaxDailyRushCount);
  float height = 0;
  if (levelid > 0 && lint && lint->node()->parent() && !m_RewardViewIndexPosList.empty()) {
    Kivra::Node* space = lint->node()->parent();
    // Height of a row's anchor in the space of the bar's parent. The row is clamped to the list,
    // and an anchor that is gone counts as 0.
    auto yOf = [&](int row) {
      row = std::clamp(row, 0, int(m_RewardViewIndexPosList.size()) - 1);
      Kivra::Node* anchor = m_RewardViewIndexPosList[size_t(row)].Get();
      return anchor ? space->InverseTransformPoint(anchor->position()).y - 106 : 0.0f;
    };
    const int index = GetRewardIndex(levelid);
    const int r = index >= 10 ? 0 : 9 - index;
    const int step = index + 1;
    const int threshold = Rush().GetDailyRushlLevelid(step);
    if (levelid == threshold) {
      height = yOf(r) + (levelid == UserData::MaxDailyRushCount ? 160.0f : 0.0f);
    } else {
      // Between two thresholds the bar grows evenly from the row below, r + 1, to row r. With a
      // previous threshold of 5 and a step size of 5, a count of 7 ends two fifths of the way up.
      // Step 1 starts from 0.
      const int previous = step > 1 ? Rush().GetDailyRushlLevelid(step - 1) : 0;
      const float from = step > 1 ? yOf(r + 1) : 0;
      const float size = float(UserData::GetMappedValue(step));
      height = from + (yOf(r) - from) * float(levelid - previous) / size;
    }
    height = std::max(height, 0.0f);
  }
  if (apply && lint) {
    Kivra::RectTransform* rect = lint->node()->rectTransform();
    rect->SetSizeDelta({rect->sizeDelta().x, height});
  }
  return height;
}

// Sets the bar to the old count, pauses, then grows it to the new one with the light on. The
// action runs after the growth.
Kivra::Routine DailyRushPanel::CheckJindu(int OLD_levelID, int levelID, std::function<void()> action) {
  co_await Kivra::NextFrame();
  GetFloat(OLD_levelID, true);
  const float to = GetFloat(levelID, false);
  co_await Kivra::Seconds(0.75f);
  if (LintLight) LintLight->SetActive(true);
  if (lint) {
    Kivra::RectTransform* rect = lint->node()->rectTransform();
    Kivra::Tween::Size(rect, {rect->sizeDelta().x, to}, 0.5f);
  }
  // Matches the length of the size tween above, so the action does not run before the bar arrives;
  // change both together.
  co_await Kivra::Seconds(0.5f);
  if (action) action();
  if (LintLight) LintLight->SetActive(false);
}

// Brings a row, counted from 0 at the top, towards the middle of the viewport.
void DailyRushPanel::ScrollToIndex(int index, bool isAnimation) {
  if (!DailyScrollView || !DailyScrollView->viewport) return;
  index = std::clamp(index, 0, 9);
  const float H = DailyScrollView->viewport->rect().height;
  // The length that can be scrolled: content height less viewport height. When everything fits, it
  // is not positive and p stays 0.
  const float total = float(totalCount) * elementHeight + topPadding + bottomPadding + 9 * spacing - H;
  float p = total > 0 ? (float(index) * (elementHeight + spacing) + topPadding + 106 - H / 2) / total : 0;
  p = std::clamp(p, 0.0f, 1.0f);
  if (isAnimation)
    ZorvFramework::TweenHelper::DoScrollVertical(DailyScrollView.Get(), 1 - p, 0.5f).SetEase(Kivra::Ease::InOutCubic);
  else
    DailyScrollView->SetVerticalNormalizedPosition(1 - p);
}

Kivra::Routine DailyRushPanel::CheckTimeRange() {
  // Each run takes a new number and goes on only while it is the latest. A second opening or an
  // accepted close raises _countdown, and the older loop ends at its next check.
  const uint32_t mine = ++_countdown;
  co_await Kivra::NextFrame();
  while (mine == _countdown) {
    if (TimeText) TimeText->text = DailyRushCountdown::Text(DailyRushCountdown::SecondsToMidnight());
    co_await Kivra::Seconds(1.0f);
  }
}

Kivra::Routine DailyRushPanel::OpenTipsClickState() {
  if (!TipsViewSum) co_return;
  TipsViewSum->node()->SetActive(true);
  // Taps on the tips are ignored until this turns true after 2.6 s, so the tap that follows at
  // once does not hide them.
  CloseTipsClick = false;
  co_await Kivra::Seconds(2.6f);
  CloseTipsClick = true;
}

void DailyRushPanel::OnTipsViewClick() {
  if (CloseTipsClick && TipsViewSum) TipsViewSum->node()->SetActive(false);
}

void DailyRushPanel::OnCloseClick() {
  // Refused closes run nothing; an accepted one runs the close action once.
  if (OnCloseState || _closed || isAnimating()) return;
  _closed = true;
  ++_countdown;
  if (m_OnCloseCallback) {
    // Moved out and cleared before it runs, so an action that leads back here finds nothing to run
    // again; _closed is set by then too.
    auto action = std::move(*m_OnCloseCallback);
    m_OnCloseCallback.reset();
    action();
  }
  ZorvFramework::EnumEventSystem::S().Send(GameEvent::DailyRushPanelClose);
  CloseSelfPanel();
}

void DailyRushPanel::OnCoinsClick() {
  ZorvFramework::UIMgr::S()->OpenDialogPanel(ZorvFramework::UIDataTable::StringHash("ShopPanel"),
                                             ZorvFramework::UIMgr::DialogShowType::ShowNew, true, {});
}

}  // namespace MainGame
