/*
 * Stands in for the analytics, attribution and app-events services by writing what they accept to
 * the shared journal. Answers go through each service's own LaterFrames, so a caller's callback
 * runs on a later frame, after the call that asked has returned. Tracking calls are dropped until
 * their service has started, and the first drop logs a warning. Attribution counts as started
 * inside Start itself, while the other two become ready only when the delayed answer runs.
 */
#include "Host/Desktop/Services/AnalyticsServices.h"

#include <filesystem>
#include <fstream>

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Host/Paths.h"
#include "Host/Secrets.h"

namespace Host {

std::shared_ptr<IAnalytics> IAnalytics::MakePlatform() {
  return std::make_shared<Desktop::DesktopAnalytics>(Desktop::Journal::Running());
}
std::shared_ptr<IAttribution> IAttribution::MakePlatform() {
  return std::make_shared<Desktop::DesktopAttribution>(Desktop::Journal::Running(), DataFolder());
}
std::shared_ptr<IAppEvents> IAppEvents::MakePlatform() {
  return std::make_shared<Desktop::DesktopAppEvents>(Desktop::Journal::Running());
}

namespace Desktop {

using Kivra::Value;

namespace {

Value ParamsValue(const EventParams& params) {
  Value v = Value::Object();
  for (auto& [key, value] : params) v[key] = value;
  return v;
}

// 8-4-4-4-12 lower-case hexadecimal digits.
std::string NewDeviceId() {
  auto& random = Kivra::Random::Current();
  const uint64_t a = random.Next(), b = random.Next();
  // Padding each half to 16 digits makes the text 32 digits long whatever the numbers are, so the
  // cuts below always fit. With the four dashes the id has 36 characters, the length DeviceId
  // checks.
  const std::string hex = fmt::format("{:016x}{:016x}", a, b);
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
         hex.substr(20, 12);
}

}  // namespace

// --- analytics

DesktopAnalytics::DesktopAnalytics(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

// The cast is to a reference, so it throws std::bad_cast if the running service is of another
// class.
DesktopAnalytics& DesktopAnalytics::Running() { return dynamic_cast<DesktopAnalytics&>(Analytics()); }

void DesktopAnalytics::Start(Kivra::Callback<bool> ready) {
  // A silent script drops the callback and leaves ready_ as it was, so events go on being lost.
  if (!script.answers) return;
  // Taken now, so a script changed while the answer is pending affects only later starts.
  const bool available = script.available;
  later_.After(script.answerAfterFrames, [this, available, ready = std::move(ready)]() mutable {
    // Once ready, the service stays ready: a later start that answers false does not undo it.
    ready_ = ready_ || available;
    Value v = Value::Object();
    v["available"] = available;
    journal_->Append("analytics", "start", v);
    ready(available);
  });
}

void DesktopAnalytics::LogEvent(std::string_view name, const EventParams& params) {
  if (!ready_) {
    // exchange returns the old flag, so the first lost event logs and later ones are dropped
    // quietly.
    if (!std::exchange(warned_, true))
      Kivra::Log::Warningf("analytics: '{}' was sent before the service was ready, and is lost", name);
    return;
  }
  // Naming the members here writes them straight into the journal's kept line, with no object
  // built for each event as ParamsValue does for app events.
  journal_->Append("analytics", "event", {{"name", name}, {"params", &params}});
}

// --- attribution

DesktopAttribution::DesktopAttribution(std::shared_ptr<Journal> journal, std::string folder)
    : journal_(std::move(journal)), folder_(std::move(folder)) {}

DesktopAttribution& DesktopAttribution::Running() { return dynamic_cast<DesktopAttribution&>(Attribution()); }

bool DesktopAttribution::Check(const char* call) {
  if (started_) return true;
  if (!std::exchange(warned_, true))
    Kivra::Log::Warningf("attribution: {} before the service was started; ignored", call);
  return false;
}

void DesktopAttribution::Start(AttributionConfig config) {
  if (started_) return;
  // Set before any answer, so events sent right after Start are accepted. A second Start returns
  // above and its config is ignored.
  started_ = true;
  config_ = std::move(config);
  Value v = Value::Object();
  v["appToken"] = MaskSecret(config_.appToken);
  v["environment"] = config_.sandbox ? "sandbox" : "production";
  v["sendInBackground"] = config_.sendInBackground;
  v["defaultTracker"] = config_.defaultTracker;
  journal_->Append("attribution", "start", v);
  Kivra::Log::Infof("attribution: started with app token {} ({})", MaskSecret(config_.appToken),
                    config_.sandbox ? "sandbox" : "production");
  if (!script.answers) return;
  // The first attribution reaches the handler as a change, as on a first install.
  later_.After(script.answerAfterFrames, [this, info = script.attribution] {
    // The handler is looked up when the answer runs, but the attribution is the copy taken at
    // Start.
    if (config_.attributionChanged) config_.attributionChanged(info);
  });
  // Queued after the attribution with the same delay, so both fall on the same frame and the
  // attribution handler runs first.
  if (script.deferredDeeplink)
    later_.After(script.answerAfterFrames, [this, url = *script.deferredDeeplink] {
      if (config_.deferredDeeplink) config_.deferredDeeplink(url);
    });
}

void DesktopAttribution::TrackEvent(std::string_view token) {
  if (!Check("an event")) return;
  Value v = Value::Object();
  v["token"] = token;
  journal_->Append("attribution", "event", v);
}

void DesktopAttribution::TrackAdRevenue(const AdRevenue& revenue) {
  if (!Check("ad revenue")) return;
  Value v = Value::Object();
  v["source"] = revenue.source;
  v["amount"] = revenue.amount;
  v["currency"] = revenue.currency;
  journal_->Append("attribution", "ad_revenue", v);
}

// The id is looked for in the script, then in memory, then in the file, and is made only when all
// three fail. A scripted id is returned without being stored, so clearing it brings back the
// folder's own.
std::string DesktopAttribution::DeviceId() {
  if (!script.deviceId.empty()) return script.deviceId;
  if (!deviceId_.empty()) return deviceId_;
  const std::string path = folder_ + "/attribution.id";
  std::ifstream in(path);
  std::getline(in, deviceId_);
  // A missing or empty file leaves a length of 0, so a new id is made and written over it; a
  // shortened one is replaced likewise.
  if (deviceId_.size() != 36) {
    deviceId_ = NewDeviceId();
    std::ofstream(path, std::ios::trunc) << deviceId_ << '\n';
  }
  return deviceId_;
}

void DesktopAttribution::RequestDeviceId(Kivra::Callback<std::string> answer) {
  if (!script.answers) return;
  // The service has no id for the device until it has started.
  later_.After(script.answerAfterFrames,
               [this, answer = std::move(answer)]() mutable { answer(started_ ? DeviceId() : std::string()); });
}

// Needs no Start, and gives the attribution as it stood when asked, even if ChangeAttribution runs
// before the answer.
void DesktopAttribution::RequestAttribution(Kivra::Callback<AttributionInfo> answer) {
  if (!script.answers) return;
  later_.After(script.answerAfterFrames,
               [info = script.attribution, answer = std::move(answer)]() mutable { answer(info); });
}

void DesktopAttribution::ChangeAttribution(AttributionInfo info) {
  // Stored at once, so RequestAttribution already gives the new one while the handler waits for
  // its frame.
  script.attribution = info;
  later_.After(script.answerAfterFrames, [this, info] {
    if (config_.attributionChanged) config_.attributionChanged(info);
  });
}

// --- app events

DesktopAppEvents::DesktopAppEvents(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

DesktopAppEvents& DesktopAppEvents::Running() { return dynamic_cast<DesktopAppEvents&>(AppEvents()); }

void DesktopAppEvents::Start(Kivra::Callback<> started) {
  if (!script.answers) return;
  later_.After(script.answerAfterFrames, [this, started = std::move(started)]() mutable {
    // Each start is answered, but only the first writes a line. started_ turns true here, so
    // events sent between Start and this frame are lost.
    if (!std::exchange(started_, true)) journal_->Append("app_events", "start", Value::Object());
    started();
  });
}

void DesktopAppEvents::Activate() {
  if (!started_) {
    // LogEvent shares this flag, so whichever call comes too early first uses up the one warning.
    if (!std::exchange(warned_, true)) Kivra::Log::Warning("app events: activated before the service was started");
    return;
  }
  journal_->Append("app_events", "activate", Value::Object());
}

void DesktopAppEvents::LogEvent(std::string_view name, std::optional<double> valueToSum, const EventParams& params) {
  if (!started_) {
    if (!std::exchange(warned_, true))
      Kivra::Log::Warningf("app events: '{}' was sent before the service was started, and is lost", name);
    return;
  }
  Value v = Value::Object();
  v["name"] = name;
  // The member is left out when there is no value, which keeps a missing value apart from a real
  // 0.
  if (valueToSum) v["value"] = *valueToSum;
  v["params"] = ParamsValue(params);
  journal_->Append("app_events", "event", v);
}

}  // namespace Desktop
}  // namespace Host
