/*
 * Builds a month by cloning a hidden cell template, with blank cells ahead of the 1st, and colours
 * each day by selection, date and pass state. A tap goes from the cell to the view, which stores
 * the day, tells its listener and repaints the cells. After a win the tick of the won day is held
 * back until PlayWinAnim is called.
 */
#include "GameScripts/UIModule/Components/Daily/CalendarView.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Manager/DailyMgr.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/DateText.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

using Kivra::DateTime;

KIVRA_REGISTER_COMPONENT(CalendarDay)
KIVRA_REGISTER_COMPONENT(CalendarView)

// ---- a day -------------------------------------------------------------------------------

void CalendarDay::Awake() {
  if (button) button->onClick.Add(this, &CalendarDay::OnClick);
}

void CalendarDay::Init(const DateTime& date, const DateTime& select, bool winDay) {
  // The time of day is dropped so that dates compare by day.
  _date = date.Date();
  _holder = false;
  _winDay = winDay;
  if (today) today->SetActive(false);
  if (content) content->SetActive(true);
  if (day) day->text = Kivra::Format("{0}", _date.Day());
  UpdateSelect(select);
}

void CalendarDay::HolderDay() {
  _holder = true;
  _active = false;
  if (content) content->SetActive(false);
}

void CalendarDay::Look(const Kivra::Color& bg, const Kivra::Color& text) {
  if (background) background->color = bg;
  if (day) day->color = text;
}

void CalendarDay::UpdateSelect(const DateTime& select) {
  if (_holder) return;
  // The selection is tested first, so a selected day is active even if it lies after today.
  if (_date == select.Date()) {
    _active = true;
    Look(bgSelected, textSelected);
  } else if (_date > DateTime::Today()) {
    _active = false;
    Look(bgInactive, textInactive);
  } else {
    _active = true;
    if (DailyMgr::S().CheckDailyPassed(_date))
      Look(bgPassed, textPassed);
    else
      Look(bgNormal, textNormal);
  }
  UpdatePassed();
}

void CalendarDay::UpdatePassed() {
  if (!passed) return;
  // The won day hides its tick although it may already count as passed, leaving it for PlayWinAnim
  // to pop in.
  if (_winDay) {
    passed->SetActive(false);
    return;
  }
  const bool on = DailyMgr::S().CheckDailyPassed(_date);
  passed->SetActive(on);
  if (on) ZorvFramework::TweenHelper::DoScaleFromTo(passed.Get(), 0.6f, 1.0f, 0.2f);
}

void CalendarDay::PlayWinAnim() {
  if (!_winDay) return;
  // Cleared before the tick is tested, so the animation plays once and later updates follow
  // DailyMgr.
  _winDay = false;
  if (!passed) return;
  passed->SetActive(true);
  ZorvFramework::TweenHelper::DoPopAnim(passed.Get(), true, 0.5f);
}

void CalendarDay::OnClick() {
  if (_holder || !_active) return;
  if (OnDayClick) OnDayClick(_date);
}

// ---- the month ---------------------------------------------------------------------------

void CalendarView::Init(const DateTime& date, bool win, std::optional<DateTime> winDate) {
  _current = date.Date();
  _win = win;
  // Only the month shown follows the win date; the selected day stays the one passed in.
  const DateTime shown = win && winDate ? winDate->Date() : _current;
  UpdateMonth(shown, true);
}

void CalendarView::UpdateMonth(const DateTime& date, bool init) {
  // The whole date is compared, not just the month, so another day of the same month rebuilds the
  // cells too. Init forces a rebuild.
  if (_built && date == _date && !init) return;
  _built = true;
  _date = date.Date();
  _animDay = {};
  CleanDays();
  if (title) title->text = ZorvFramework::DateText::MonthYear(_date);
  const int n = DateTime::DaysInMonth(_date.Year(), _date.Month());
  const DateTime first(_date.Year(), _date.Month(), 1);
  const int k = GetOffset(first.dayOfWeek());
  if (day) day->SetActive(false);
  // A month of 30 days that starts on a Wednesday has k = 3: passes 0 to 2 make holders, pass 3
  // makes day 1 and pass 32 makes day 30.
  for (int i = 0; i < n + k; ++i) {
    if (!day || !days) break;
    Kivra::Own<Kivra::Node> node = Kivra::Clone(day.Get(), days.Get());
    node->SetName(i < k ? "Holder" : "Day" + std::to_string(i - k + 1));
    node->SetActive(true);
    auto* cell = node->GetComponent<CalendarDay>();
    if (!cell) continue;
    if (i < k) {
      cell->HolderDay();
    } else {
      const DateTime d = first.AddDays(i - k);
      const bool winDay = _win && d == _date;
      cell->Init(d, _current, winDay);
      if (winDay) _animDay = cell;
    }
    cell->OnDayClick = [this](DateTime d) { OnDayItemClick(d); };
    _days.emplace_back(cell);
  }
  // Also called for the first build from Init, not just when the month is turned.
  if (OnMonthChangeClick) OnMonthChangeClick(_date);
}

void CalendarView::PlayWinAnim() {
  if (!_animDay) return;
  _win = false;
  _animDay->PlayWinAnim();
  _animDay = {};
}

void CalendarView::OnDayItemClick(DateTime date) {
  // Kept so that a month built later marks the same day.
  _current = date;
  if (OnDayClick) OnDayClick(date);
  for (auto& cell : _days)
    if (cell) cell->UpdateSelect(date);
  AudioHelper::S().PlaySoundShoot("button");
}

void CalendarView::CleanDays() {
  for (auto& cell : _days)
    if (cell) cell->node()->Destroy();
  _days.clear();
}

}  // namespace MainGame
