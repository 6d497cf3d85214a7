/*
 * Declares a month view and the cells it creates. The view owns the choice of month and day and
 * hands each cell its date, the selection and whether it is the won day; cells report taps back
 * through a callback. Init comes first, since turning the month starts from the date stored there.
 */
#pragma once
// The month calendar of the daily challenge and its day cells. Weeks start on
// Sunday; days after the device's today cannot be tapped.
#include <functional>
#include <optional>
#include <vector>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"

namespace MainGame {

// One place in the month grid, either a day or a blank holder. Its colours are set from outside,
// and white is the default for all of them.
class CalendarDay : public Kivra::Component {
  KIVRA_COMPONENT(CalendarDay, Kivra::Component, content, background, day, today, passed, button, bgNormal, bgPassed,
                  bgInactive, bgSelected, textNormal, textPassed, textInactive, textSelected)
 public:
  Kivra::Ref<Kivra::Node> content;
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Ref<Kivra::Text> day;
  Kivra::Ref<Kivra::Node> today;
  // The pass tick.
  Kivra::Ref<Kivra::Node> passed;
  Kivra::Ref<Kivra::Button> button;
  Kivra::Color bgNormal{1, 1, 1, 1}, bgPassed{1, 1, 1, 1}, bgInactive{1, 1, 1, 1}, bgSelected{1, 1, 1, 1};
  Kivra::Color textNormal{1, 1, 1, 1}, textPassed{1, 1, 1, 1}, textInactive{1, 1, 1, 1}, textSelected{1, 1, 1, 1};

  // Called with the cell's date, but not for holders or inactive days.
  std::function<void(Kivra::DateTime)> OnDayClick;

  void Awake() override;
  void Init(const Kivra::DateTime& date, const Kivra::DateTime& select, bool winDay);
  // An empty cell before the 1st of the month.
  void HolderDay();
  // Repaints the cell for a new selection and refreshes the tick; a holder ignores it.
  void UpdateSelect(const Kivra::DateTime& select);
  void UpdatePassed();
  void PlayWinAnim();

  const Kivra::DateTime& date() const { return _date; }
  bool active() const { return _active; }
  bool holder() const { return _holder; }

 private:
  void OnClick();
  void Look(const Kivra::Color& bg, const Kivra::Color& text);
  Kivra::DateTime _date;
  // Whether a tap counts; false for holders and for later days that are not selected.
  bool _active = false;
  bool _holder = false;
  // True while the tick waits for PlayWinAnim.
  bool _winDay = false;
};

// Shows one month at a time and rebuilds its cells when the month changes.
class CalendarView : public Kivra::Component {
  KIVRA_COMPONENT(CalendarView, Kivra::Component, title, days, day)
 public:
  Kivra::Ref<Kivra::Text> title;
  Kivra::Ref<Kivra::Node> days;
  // The cell template, hidden.
  Kivra::Ref<Kivra::Node> day;

  std::function<void(Kivra::DateTime)> OnMonthChangeClick;
  std::function<void(Kivra::DateTime)> OnDayClick;

  void Init(const Kivra::DateTime& date, bool win, std::optional<Kivra::DateTime> winDate);
  void UpdateMonth(const Kivra::DateTime& date, bool init);
  // Steps from the stored date, so the shown month moves while the selected day stays.
  void ToLastMonth() { UpdateMonth(_date.AddMonths(-1), false); }
  void ToNextMonth() { UpdateMonth(_date.AddMonths(1), false); }
  void PlayWinAnim();
  void OnDayItemClick(Kivra::DateTime date);
  void CleanDays();
  // Sunday 0, Monday 1 ... Saturday 6.
  static int GetOffset(Kivra::DayOfWeek week) { return int(week); }

  const Kivra::DateTime& shownMonth() const { return _date; }
  const std::vector<Kivra::Ref<CalendarDay>>& cells() const { return _days; }

 private:
  std::vector<Kivra::Ref<CalendarDay>> _days;
  // The date whose month is shown; its day matters too, as it picks out the won day.
  Kivra::DateTime _date;
  // The selected day, which may lie in another month.
  Kivra::DateTime _current;
  bool _win = false;
  // Set while building when the won day is among the cells, and emptied once its animation has
  // started.
  Kivra::Ref<CalendarDay> _animDay;
  // Makes the first UpdateMonth build even if its date equals the default one.
  bool _built = false;
};

}  // namespace MainGame
