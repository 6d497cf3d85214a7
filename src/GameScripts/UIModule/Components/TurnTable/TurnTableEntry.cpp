/*
 * Decides whether the turntable's entry is up and runs its clock, which looks up the singleton and
 * its record afresh on each pass, so an end time moved or dropped meanwhile takes effect at the
 * next tick.
 */
#include "GameScripts/UIModule/Components/TurnTable/TurnTableEntry.h"

#include <optional>

#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/UIModule/Components/TurnTable/TurnTableActivity_Handle.h"

namespace MainGame {

bool TurnTableEntry::Shown() {
  return TurnTableActivity_Handle::CheckConfigLoadFinish() && TurnTableActivity_Handle::S() &&
         TurnTableActivity_Handle::S()->IsShowEntry();
}

Kivra::Routine TurnTableEntry::CountDown(Kivra::Component* /*owner*/, Kivra::Ref<Kivra::Node> background,
                                         Kivra::Ref<Kivra::Text> time) {
  if (background) background->SetActive(true);
  while (true) {
    // Without its tables there is no entry and no clock.
    TurnTableActivity_Handle* turntable =
        TurnTableActivity_Handle::CheckConfigLoadFinish() ? TurnTableActivity_Handle::S() : nullptr;
    const std::optional<Kivra::DateTime> end =
        turntable && turntable->turnTableData ? std::optional(turntable->turnTableData->CoolDownTime) : std::nullopt;
    const Kivra::DateTime now = Kivra::DateTime::Now();
    if (!end || !(now < *end)) break;
    // `end` holds a value only when `turntable` is not null, so the pointer needs no check here.
    if (background) background->SetActive(turntable->spinState == SpinState::CoolDown);
    // Whole seconds, rounded down: 89.6 left reads 01:29. Minutes are not split into hours, so
    // 3700 reads 61:40.
    const int64_t left = int64_t((*end - now).TotalSeconds());
    if (time) time->text = Kivra::Format("{0:D2}:{1:D2}", left / 60, left % 60);
    co_await Kivra::Seconds(1.0f);
  }
  if (time) time->text.clear();
  if (background) background->SetActive(false);
}

}  // namespace MainGame
