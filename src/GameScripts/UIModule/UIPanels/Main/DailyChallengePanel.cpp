/*
 * Runs the daily-challenge screen from its opening to the hand-over to another screen. Opening
 * settles the selected date first, since the trophy pictures, the calendar, the play label and
 * DailyMgr's level are derived from it, then wires the buttons and starts the trophy check and the
 * entrance side by side. _lastDay is the selection the handlers share. _collect is the lock for
 * leaving: once a button has set it, further taps on the buttons and days are ignored while the
 * screen waits to close itself. The calendar reports back through two callbacks, one for browsing
 * months and one for picking a day.
 */
#include "GameScripts/UIModule/UIPanels/Main/DailyChallengePanel.h"

#include "Engine/Core/Format.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "GameScripts/Manager/LevelCacheMgr.h"
#include "GameScripts/UIModule/Components/Daily/CalendarView.h"
#include "GameScripts/UIModule/Components/Daily/TrophyWidgets.h"
#include "GameScripts/UIModule/UIPanels/Main/HomePanel.h"
#include "GameScripts/UIModule/UIPanels/Main/TrophyPanel.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace MainGame {

using Kivra::DateTime;
using Kivra::Vec3;
using ZorvFramework::UIMgr;

// Content/Calendar is listed twice because two components of that one node are bound: the calendar
// view and its canvas group.
ZORV_REGISTER_PANEL(DailyChallengePanel, 0, 0)
ZORV_BIND_UI(DailyChallengePanel, {".", &DailyChallengePanel::canvasGroup}, {"Content", &DailyChallengePanel::Content},
             {"Content/Top/Trophy", &DailyChallengePanel::Trophy}, {"Content/Top/Back", &DailyChallengePanel::Back},
             {"Content/TrophyContent", &DailyChallengePanel::TrophyContent},
             {"Content/TrophyContent/TrophyTable", &DailyChallengePanel::TrophyTable},
             {"Content/TrophyContent/TrophyTable/Cup", &DailyChallengePanel::TrophyCup},
             {"Content/Calendar", &DailyChallengePanel::Calendar},
             {"Content/Calendar", &DailyChallengePanel::CalendarGroup},
             {"Content/Calendar/Header/Left", &DailyChallengePanel::Left},
             {"Content/Calendar/Header/Right", &DailyChallengePanel::Right},
             {"Content/Calendar/Play", &DailyChallengePanel::Play},
             {"Content/Calendar/Play/Label", &DailyChallengePanel::PlayText},
             {"Content/Calendar/Play/Day/Today", &DailyChallengePanel::Today},
             {"RewardTrophy", &DailyChallengePanel::RewardTrophyView},
             {"RewardTrophy/Content/TrophyFly", &DailyChallengePanel::TrophyFly},
             {"RewardTrophy/Content/Collect", &DailyChallengePanel::Collect}, {"Anim", &DailyChallengePanel::Anim})

namespace {
// The year counts too, so May of one year and May of the next are different months; the day is
// ignored.
bool SameMonth(const DateTime& a, const DateTime& b) { return a.Year() == b.Year() && a.Month() == b.Month(); }
}  // namespace

// The order matters: InitSafeView computes the resting height that PlayEnterAnim moves to, and
// InitDate settles the date and the win that InitView hands to the calendar. The last two calls
// suspend at their waits and go on after this returns.
void DailyChallengePanel::OnPanelOpen(const ZorvFramework::UIArgs& args) {
  AbstractPanel::OnPanelOpen(args);
  InitSafeView();
  InitDate(args);
  InitView();
  InitEvents();
  CheckTrophy();
  PlayEnterAnim();
}

// Derives the calendar's resting height from the free space around it; without the nodes _bottom
// keeps its value.
void DailyChallengePanel::InitSafeView() {
  if (!Content || !Calendar) return;
  const float H = Content->rectTransform()->rect().height;
  const float h = Calendar->node()->rectTransform()->rect().height;
  const float b = (H - h) * 0.5f;
  // Half the free height is used when it exceeds 283, otherwise a fixed -375. With H 2000 and h
  // 1200, b is 400 and the calendar rests at -400; with H 1920 and h 1400, b is 260 and it rests
  // at -375.
  _bottom = b - 283 > 0 ? -b : -375;
  // A quarter of the height beyond 1920 lifts the trophy: 442 at 1920, 542 at 2320.
  if (TrophyContent) TrophyContent->rectTransform()->SetAnchoredPosition({0, (H - 1920) * 0.25f + 442});
}

// Resets what an earlier opening left behind, then reads the arguments; a missing date falls back
// to today.
void DailyChallengePanel::InitDate(const ZorvFramework::UIArgs& args) {
  _collect = false;
  _lastDay = ZorvFramework::EventArg<DateTime>(args, 0, DailyMgr::Today());
  _from = ZorvFramework::EventArg<int>(args, 1, 0);
  _win = false;
  _winDate.reset();
  // The won date and the win are read for source 1 alone; other sources open without a win.
  if (_from == 1) {
    _winDate = ZorvFramework::EventArg<std::optional<DateTime>>(args, 2, std::nullopt);
    _win = ZorvFramework::EventArg<bool>(args, 3, false);
    // A win in another month moves the selection there, so the calendar opens on the month of the
    // won day. With 3 May selected and 30 April won, 30 April becomes the selection; a win on 2
    // May leaves 3 May selected.
    if (_win && _winDate && !SameMonth(*_winDate, _lastDay)) _lastDay = *_winDate;
  }
  // Comes after the correction above, so DailyMgr gets the date that ends up selected.
  DailyMgr::S().UpdateDailyLevel(_lastDay);
}

void DailyChallengePanel::InitView() {
  if (Today) Today->text = Kivra::Format("{0}", _lastDay.Day());
  UpdateMonth(_lastDay.Year(), _lastDay.Month());
  if (Calendar) {
    // The callbacks are set before Init, so they are in place for whatever Init triggers.
    Calendar->OnMonthChangeClick = [this](DateTime d) { OnDateChanged(d); };
    Calendar->OnDayClick = [this](DateTime d) { OnDayClick(d); };
    Calendar->Init(_lastDay, _win, _winDate);
  }
  if (RewardTrophyView) RewardTrophyView->node()->SetActive(false);
  UpdatePlayText();
}

void DailyChallengePanel::InitEvents() {
  if (Play) Play->onClick.Add(this, [this] { OnPlayClick(); });
  if (Back) Back->onClick.Add(this, [this] { OnBackClick(); });
  if (Trophy) Trophy->onClick.Add(this, [this] { OnTrophyClick(); });
  if (Left) Left->onClick.Add(this, &DailyChallengePanel::OnLastMonthClick);
  if (Right) Right->onClick.Add(this, &DailyChallengePanel::OnNextMonthClick);
  if (Collect) Collect->onClick.Add(this, [this] { OnCollectClick(); });
}

// Shows a month's trophy and hides the arrow that would lead before the first month or past the
// current one.
void DailyChallengePanel::UpdateMonth(int year, int month) {
  const DateTime shown(year, month, 1);
  if (Left) Left->node()->SetActive(!SameMonth(shown, DailyMgr::MinDate()));
  if (Right) Right->node()->SetActive(!SameMonth(shown, DailyMgr::Today()));
  const auto& tables = DailyMgr::S().TableInfos();
  // The first table entry stands in for a month without its own; with an empty table the pictures
  // stay as they are.
  const TrophyTableInfo* entry = tables.empty() ? nullptr : &tables.front();
  for (const auto& t : tables)
    if (SameMonth(t.date, shown)) entry = &t;
  if (!entry) return;
  auto& sprites = ZorvFramework::SpriteLoader::S();
  if (TrophyTable) TrophyTable->sprite = sprites.GetSpriteByName(entry->table);
  if (TrophyCup) TrophyCup->sprite = sprites.GetSpriteByName(entry->trophy);
}

// Picks the label for the selected date: a game in progress comes before a passed level, so a
// passed day that is being replayed offers to continue.
void DailyChallengePanel::UpdatePlayText() {
  if (!PlayText) return;
  DailyMgr& daily = DailyMgr::S();
  const char* key = daily.CheckHasDailyCache(_lastDay) ? "Purchase_Continue"
                    : daily.CheckDailyPassed(_lastDay) ? "DC_Level_Restart"
                                                       : "DC_Level_Play";
  PlayText->text = ZorvFramework::I18NMgr::GetCurStr(key);
  // A long label moves right of the day badge and shrinks to fit.
  const float width = PlayText->preferredWidth();
  // The label shifts by half of what exceeds 350, up to 55. A width of 430 gives 40 at the full
  // size of 96; 500 would give 75, so it is held at 55 and sized automatically between 15 and 96.
  const float a = width > 350 ? (width - 350) * 0.5f : 0;
  Kivra::RectTransform* rect = PlayText->node()->rectTransform();
  if (a > 55) {
    rect->SetAnchoredPosition({55, 13.5f});
    PlayText->enableAutoSizing = true;
    PlayText->fontSizeMin = 15;
    PlayText->fontSizeMax = 96;
    return;
  }
  rect->SetAnchoredPosition({a, 13.5f});
  PlayText->enableAutoSizing = false;
  PlayText->fontSize = 96;
}

// Browsing changes the trophy and the arrows but not the selection; Play still starts _lastDay.
void DailyChallengePanel::OnDateChanged(DateTime date) { UpdateMonth(date.Year(), date.Month()); }

void DailyChallengePanel::OnDayClick(DateTime date) {
  if (_collect) return;
  if (Today) Today->text = Kivra::Format("{0}", date.Day());
  DailyMgr::S().UpdateDailyLevel(date);
  _lastDay = date;
  UpdatePlayText();
}

void DailyChallengePanel::OnLastMonthClick() {
  if (!_collect && Calendar) Calendar->ToLastMonth();
}

void DailyChallengePanel::OnNextMonthClick() {
  if (!_collect && Calendar) Calendar->ToNextMonth();
}

// The shared end of the leaving handlers: the wait keeps this screen up while the next one opens.
Kivra::Routine DailyChallengePanel::CloseAfter(float seconds) {
  co_await Kivra::Seconds(seconds);
  CloseSelfPanel();
}

Kivra::Routine DailyChallengePanel::OnPlayClick() {
  // Tests and takes the lock in one step, so a second tap cannot start the level twice.
  if (std::exchange(_collect, true)) co_return;
  const int level = DailyMgr::S().GetDailyLevel(_lastDay);
  // The cache is set up for the selected date before the game screen is asked for.
  LevelCacheMgr::S().InitDailyLevelCache(_lastDay, level);
  PanelHelper::ShowGamePanel(GameMode::Daily);
  co_await CloseAfter(0.5f);
}

Kivra::Routine DailyChallengePanel::OnBackClick() {
  // The home screen that opened us may still be closing; a second one would close with it.
  if (_collect || UIMgr::S()->FindPanel<HomePanel>()) co_return;
  // The lock is taken after the check, so a refused tap leaves the screen usable.
  _collect = true;
  PanelHelper::ShowHomePanel();
  co_await CloseAfter(0.1f);
}

Kivra::Routine DailyChallengePanel::OnTrophyClick() {
  if (_collect || UIMgr::S()->FindPanel<TrophyPanel>()) co_return;
  _collect = true;
  UIMgr::S()->OpenDialogPanel<TrophyPanel>();
  co_await CloseAfter(0.5f);
}

// Waits 0.2 seconds, which is still within the entrance, and offers the first unclaimed trophy;
// further keys are left alone here.
Kivra::Routine DailyChallengePanel::CheckTrophy() {
  co_await Kivra::Seconds(0.2f);
  const auto keys = DailyMgr::S().GetUnclaimedTrophies();
  if (!keys.empty() && RewardTrophyView) RewardTrophyView->ShowRewardTrophy(keys.front());
}

// Claims the shown trophy, flies it to the trophy button and opens the shelf with its key.
Kivra::Routine DailyChallengePanel::OnCollectClick() {
  if (_collect || !RewardTrophyView || UIMgr::S()->FindPanel<TrophyPanel>()) co_return;
  _collect = true;
  // The key is kept as a local copy, because it is needed again after the flight.
  const std::string key = RewardTrophyView->Key();
  // Removed before the flight, so the claim does not depend on the animation finishing.
  DailyMgr::S().RemoveUnclaimedTrophy(key);
  if (TrophyFly && Anim) {
    // Under Anim the trophy no longer moves or hides with the reward view it came from.
    TrophyFly->SetParent(Anim.Get(), true);
    RewardTrophyView->PlayFlyAnim();
    ZorvFramework::TweenHelper::DoScale(TrophyFly.Get(), 0.2f, 0.5f);
    // Without a trophy button the target is the trophy's own place, so the wait stays the same.
    const Vec3 to = Trophy ? Trophy->node()->position() : TrophyFly->position();
    co_await Kivra::Tween::Move(TrophyFly.Get(), to, 0.5f);
  } else {
    RewardTrophyView->PlayFlyAnim();
  }
  UIMgr::S()->OpenPanel<TrophyPanel>({key});
  co_await CloseAfter(0.5f);
}

// Fades the screen in while the calendar rises from below; the win animation waits until the
// calendar has settled.
Kivra::Routine DailyChallengePanel::PlayEnterAnim() {
  if (canvasGroup) canvasGroup->alpha = 0;
  if (CalendarGroup) CalendarGroup->alpha = 1;
  Kivra::RectTransform* calendar = Calendar ? Calendar->node()->rectTransform() : nullptr;
  if (calendar) calendar->SetAnchoredPosition({0, _bottom - 1470});
  if (canvasGroup) Kivra::Tween::Fade(canvasGroup.Get(), 1, 0.33f);
  if (TrophyContent) ZorvFramework::TweenHelper::DoPopAnim(TrophyContent.Get(), true, 0.5f);
  if (calendar) {
    // Overshoots by 36, then settles, 0.49 seconds in total. With _bottom at -400 the calendar
    // goes from -1870 to -364 and back to -400.
    co_await Kivra::Tween::AnchorMove(calendar, {0, _bottom + 36}, 0.33f);
    co_await Kivra::Tween::AnchorMove(calendar, {0, _bottom}, 0.16f);
  }
  if (Calendar) Calendar->PlayWinAnim();
}

}  // namespace MainGame
