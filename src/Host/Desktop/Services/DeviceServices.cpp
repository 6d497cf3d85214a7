/*
 * Plays the part of a phone's notifications, vibrator and network check. Notification and
 * vibration calls are written to the journal, while permission answers and settings pages come
 * back through LaterFrames as the script says. The permission state lives in granted_ and
 * deniedForGood_, which the prompts and the notification settings page change. Nothing is shown or
 * vibrated here; reachability alone looks at the real machine, unless a test forces it.
 */
#include "Host/Desktop/Services/DeviceServices.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <chrono>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace Host {

std::shared_ptr<INotifications> INotifications::MakePlatform() {
  return std::make_shared<Desktop::DesktopNotifications>(Desktop::Journal::Running());
}
std::shared_ptr<IVibration> IVibration::MakePlatform() {
  return std::make_shared<Desktop::DesktopVibration>(Desktop::Journal::Running());
}
std::shared_ptr<IReachability> IReachability::MakePlatform() {
  return std::make_shared<Desktop::DesktopReachability>();
}

namespace Desktop {

using Kivra::Value;

// --- notifications

DesktopNotifications::DesktopNotifications(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

DesktopNotifications& DesktopNotifications::Running() { return dynamic_cast<DesktopNotifications&>(Notifications()); }

void DesktopNotifications::Schedule(const LocalNotification& n) {
  // Scheduling an id again replaces the earlier notification, though the journal gets a line for
  // both.
  scheduled_[n.id] = n;
  Value v = Value::Object();
  v["id"] = n.id;
  v["at"] = n.at.ToString("yyyy-MM-dd'T'HH:mm:ss");
  v["daily"] = n.daily;
  v["fullScreen"] = n.fullScreen;
  v["title"] = n.title;
  v["body"] = n.body;
  v["permitted"] = granted_;  // a phone keeps it but shows nothing without leave
  journal_->Append("notifications", "schedule", v);
}

void DesktopNotifications::Cancel(int32_t id) {
  // An id that is not scheduled leaves no line, whereas CancelAll writes one even when there was
  // nothing to cancel.
  if (!scheduled_.erase(id)) return;
  Value v = Value::Object();
  v["id"] = id;
  journal_->Append("notifications", "cancel", v);
}

void DesktopNotifications::CancelAll() {
  scheduled_.clear();
  journal_->Append("notifications", "cancel_all", Value::Object());
}

std::vector<LocalNotification> DesktopNotifications::Scheduled() const {
  std::vector<LocalNotification> out;
  out.reserve(scheduled_.size());
  // The map is ordered by id, so the list comes out in rising id order, not by time or order of
  // scheduling.
  for (auto& [id, n] : scheduled_) out.push_back(n);
  return out;
}

void DesktopNotifications::RequestPermission(Kivra::Callback<bool> granted) {
  // The player's answer is fixed when asked, while AskPermission reads the script when its answer
  // runs. This path neither looks at deniedForGood_ nor changes it.
  later_.After(script.answerAfterFrames, [this, answer = script.permitted, granted = std::move(granted)]() mutable {
    granted_ = answer;
    Value v = Value::Object();
    v["granted"] = answer;
    journal_->Append("notifications", "permission", v);
    granted(answer);
  });
}

void DesktopNotifications::AskPermission(Kivra::Callback<PermissionAnswer> answer) {
  later_.After(script.answerAfterFrames, [this, answer = std::move(answer)]() mutable {
    PermissionAnswer a = PermissionAnswer::Granted;
    // An earlier refusal for good outweighs the script: after permitted=false with forGood=true,
    // setting permitted back to true still answers DeniedForGood. Only a grant on the notification
    // settings page clears it.
    if (deniedForGood_) {
      a = PermissionAnswer::DeniedForGood;
    } else if (!script.permitted) {
      a = script.forGood ? PermissionAnswer::DeniedForGood : PermissionAnswer::Denied;
      // A plain refusal leaves this false, so the next request can be granted.
      deniedForGood_ = script.forGood;
    }
    granted_ = a == PermissionAnswer::Granted;
    Value v = Value::Object();
    v["answer"] = a == PermissionAnswer::Granted  ? "granted"
                  : a == PermissionAnswer::Denied ? "denied"
                                                  : "denied_for_good";
    journal_->Append("notifications", "permission", v);
    answer(a);
  });
}

void DesktopNotifications::VisitSettings(const char* page, bool guide, std::function<void()> choose) {
  Value v = Value::Object();
  v["page"] = page;
  v["guide"] = guide;
  journal_->Append("notifications", "settings_page", v);
  // The page covers the game on the next frame and gives it back when the player returns.
  later_.After(1, [] {
    if (auto* e = Kivra::Engine::TryGet()) e->SetFocused(false);
  });
  // With settingsFrames at 30, focus goes on the next frame and returns 31 frames from now. The
  // inner minimum of 1 puts the return at least one frame after the loss, even for a setting of 0.
  later_.After(1 + std::max(1, script.settingsFrames), [choose = std::move(choose)] {
    // The choice is applied before focus returns, so code that checks permission on regaining
    // focus sees the new state.
    choose();
    if (auto* e = Kivra::Engine::TryGet()) e->SetFocused(true);
  });
}

void DesktopNotifications::OpenSettingsPage(bool guide) {
  VisitSettings("notifications", guide, [this] {
    // The script is read as the page closes, so a test may change the player's choice while it is
    // open.
    granted_ = script.permittedInSettings;
    if (granted_) deniedForGood_ = false;
  });
}

void DesktopNotifications::OpenOverlaySettings(bool guide) {
  // Once set, overlay_ takes the place of script.overlay in HasOverlayPermission.
  VisitSettings("overlay", guide, [this] { overlay_ = script.overlayInSettings; });
}

void DesktopNotifications::DeliverPushToken(std::string token) {
  later_.After(1, [this, token = std::move(token)] {
    // Stored before the event fires, so a listener that calls PushToken gets the new token.
    script.pushToken = token;
    pushTokenReceived.Invoke(token);
  });
}

// --- vibration

DesktopVibration::DesktopVibration(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

DesktopVibration& DesktopVibration::Running() { return dynamic_cast<DesktopVibration&>(Vibration()); }

void DesktopVibration::Play(float amplitude, float frequency, float seconds) {
  // Without a vibrator the call leaves no journal line at all.
  if (!script.hasVibrator) return;
  Value v = Value::Object();
  v["amplitude"] = amplitude;
  v["frequency"] = frequency;
  v["seconds"] = seconds;
  journal_->Append("vibration", "play", v);
}

void DesktopVibration::PlayPattern(const std::vector<int64_t>& timingsMs, const std::vector<int32_t>& amplitudes,
                                   int32_t repeat) {
  if (!script.hasVibrator) return;
  Value timings = Value::Array(), levels = Value::Array();
  for (int64_t t : timingsMs) timings.Push(t);
  for (int32_t a : amplitudes) levels.Push(a);
  Value v = Value::Object();
  v["timingsMs"] = std::move(timings);
  v["amplitudes"] = std::move(levels);
  v["repeat"] = repeat;
  journal_->Append("vibration", "pattern", v);
}

void DesktopVibration::Cancel() {
  if (script.hasVibrator) journal_->Append("vibration", "cancel", Value::Object());
}

// --- reachability

DesktopReachability& DesktopReachability::Running() {
  return dynamic_cast<DesktopReachability&>(NetworkReachability());
}

Reachability DesktopReachability::Current() {
  // A forced network skips the lookup and leaves the kept result as it was.
  if (forced_) return *forced_;
  const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // A negative lookedAt_ means no lookup yet. After one at 5.0 s, a call at 5.9 s gets the kept
  // result and one at 6.0 s looks again.
  if (lookedAt_ >= 0 && now - lookedAt_ < 1.0) return last_;
  lookedAt_ = now;
  // Set before the lookup, so a failed getifaddrs also gives None, and that answer is kept for the
  // second.
  last_ = Reachability::None;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return last_;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    const unsigned flags = i->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
      // A wired connection is reported as WiFi too, since only the interface's flags are checked.
      // One match is enough.
      last_ = Reachability::WiFi;
      break;
    }
  }
  freeifaddrs(list);
  return last_;
}

}  // namespace Desktop
}  // namespace Host
