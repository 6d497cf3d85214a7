#pragma once
// The daily-challenge screen: the month calendar, the month's trophy on its
// table, a play button for the selected date, the trophy shelf's button and
// the hand-over of a month trophy. Opened with [date to select, source (int),
// won date (optional date), win (bool)]; sources: 0 home, 1 game, 2 trophies.
#include <optional>

#include "Engine/Async/Task.h"
#include "Engine/Core/DateTime.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/UIModule/AbstractPanel.h"

namespace MainGame {

class CalendarView;
class RewardTrophy;

class DailyChallengePanel : public ZorvFramework::AbstractPanel {
  KIVRA_COMPONENT(DailyChallengePanel, ZorvFramework::AbstractPanel)
  ZORV_UI_INFO(DailyChallengePanel)
 public:
  void AutoUIInit() override;
  void OnPanelOpen(const ZorvFramework::UIArgs& args) override;

  void UpdateMonth(int year, int month);
  void UpdatePlayText();

  const Kivra::DateTime& selectedDay() const { return _lastDay; }
  bool leaving() const { return _collect; }

 private:
  void InitSafeView();
  void InitDate(const ZorvFramework::UIArgs& args);
  void InitView();
  void InitEvents();
  Kivra::Routine CheckTrophy();
  Kivra::Routine PlayEnterAnim();

  void OnDateChanged(Kivra::DateTime date);
  void OnDayClick(Kivra::DateTime date);
  void OnLastMonthClick();
  void OnNextMonthClick();
  Kivra::Routine OnPlayClick();
  Kivra::Routine OnBackClick();
  Kivra::Routine OnTrophyClick();
  Kivra::Routine OnCollectClick();
  Kivra::Routine CloseAfter(float seconds);

  Kivra::Ref<Kivra::CanvasGroup> canvasGroup;
  Kivra::Ref<Kivra::Node> Content;
  Kivra::Ref<Kivra::Button> Trophy, Back, Left, Right, Play, Collect;
  Kivra::Ref<Kivra::Text> PlayText, Today;
  Kivra::Ref<Kivra::Node> TrophyContent;
  Kivra::Ref<Kivra::UIImage> TrophyTable, TrophyCup;
  Kivra::Ref<CalendarView> Calendar;
  Kivra::Ref<Kivra::CanvasGroup> CalendarGroup;
  Kivra::Ref<RewardTrophy> RewardTrophyView;
  Kivra::Ref<Kivra::Node> TrophyFly;
  Kivra::Ref<Kivra::Node> Anim;

  Kivra::DateTime _lastDay;
  bool _collect = false;
  float _bottom = -375;
  int _from = 0;
  bool _win = false;
  std::optional<Kivra::DateTime> _winDate;
};

}  // namespace MainGame
