/*
 * Passes reports to the analytics service, holding them back until FirebaseMgr says it is ready.
 * Each ReportEvent form checks `inited`: before readiness it copies its arguments into the queue
 * of its kind, afterwards it calls the service and logs what was sent. Init registers the action
 * that sets `inited` and schedules DoCacheEvent, which feeds the queued records back through the
 * same ReportEvent forms. A standard exception from the service is caught and logged, so the
 * caller goes on and the report is not tried again.
 */
#include "SdkAdapter/EventReports/FirebaseEventAdapter.h"

#include <cmath>
#include <exception>

#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Host/Analytics.h"
#include "Host/Secrets.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "SdkAdapter/Firebase/FirebaseMgr.h"
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"

namespace SdkAdapter {

using Kivra::Value;

namespace {

// What the service receives for one value of a parameter map: texts and
// nulls as texts, numbers as integers when whole and doubles otherwise; a
// value of any other kind goes as an empty text.
bool ServiceValue(const Value& in, Value& out) {
  // Integers must be taken here, before the branch through double, which would round large values:
  // 2^53 + 1 has no exact double.
  if (in.IsNull() || in.IsString() || in.IsInt()) {
    out = in;
    return true;
  }
  if (in.IsNumber()) {
    const double d = in.AsDouble();
    // A whole 3.0 becomes the integer 3, while 2.5 stays a double. The bound lies just under 2^63,
    // about 9.22e18, past which the cast to int64_t would be undefined; huge values, infinities
    // and NaN therefore stay doubles.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
      out = Value(int64_t(d));
    else
      out = Value(d);
    return true;
  }
  // The key is still sent with this null; the false result only makes the caller log an error.
  out = Value();
  return false;
}

// Gives a string without the quotes JSON would add, and an empty text for a null; other kinds are
// written as JSON.
std::string ValueText(const Value& v) {
  if (v.IsString()) return v.AsString();
  if (v.IsNull()) return "";
  return Kivra::Json::Write(v);
}

}  // namespace

void FirebaseEventAdapter::Init(EventPlatform plat, std::string_view appId) {
  // `inited` turns true only once the service is ready, so m_InitRequested is what stops a second
  // Init before then from registering a second action and replay.
  if (inited || m_InitRequested) return;
  m_InitRequested = true;
  // Set before the action is added, since that action runs inside the call when the service is
  // already ready.
  platform = plat;
  // The action may wait in FirebaseMgr for a long time, and this owning reference keeps the
  // adapter alive until it has run.
  Kivra::Own<FirebaseEventAdapter> self(this);
  FirebaseMgr::S().TryAddInitAction([self] {
    // Has to be true before the replay, because DoCacheEvent goes through ReportEvent, which would
    // otherwise queue each record again.
    self->inited = true;
    EventReportMgr::Log("firebase event ready");
    ZorvFramework::ThreadMgr::S()->RunOnKivraThread(
        ZorvFramework::ThreadAction::Bound(self.Get(), [a = self.Get()] { a->DoCacheEvent(); }));
  });
  EventReportMgr::Log(Kivra::Format("init {0}:{1}", PlatformName(), appId));
}

size_t FirebaseEventAdapter::queued() const {
  return m_LogEventCache.size() + m_LogEventStringCache.size() + m_LogEventIntCache.size() +
         m_LogEventDoubleCache.size() + m_LogEventLongCache.size() + m_LogEventDicCache.size();
}

// Whether a report has to wait; false also when the wait is full (dropped).
bool FirebaseEventAdapter::Queue() {
  if (inited) return false;
  // The limit counts all six queues together. With 5000 reports waiting, the next one is dropped
  // with a warning; std::exchange sets the flag as it reads it, so later ones are dropped
  // silently.
  if (queued() >= kMaxQueued) {
    if (!std::exchange(m_WarnedFull, true))
      Kivra::Log::Warningf("[EventLog]: analytics is still not ready after {} events; later ones are dropped",
                           kMaxQueued);
    return false;
  }
  return true;
}

void FirebaseEventAdapter::Send(std::string_view eventName, std::string_view argName, const Value& value) {
  try {
    // The service is called first, so an event that makes it throw leaves an error in the log and
    // no line saying it was sent.
    Host::Analytics().LogEvent(eventName, {{std::string(argName), value}});
    EventReportMgr::Log(
        Kivra::Format("{0}:eventName={1},Name={2},Value={3}", PlatformName(), eventName, argName, ValueText(value)));
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("firebase event report error:") + e.what());
  }
}

void FirebaseEventAdapter::ReportEvent(std::string_view eventName) {
  if (!inited) {
    if (Queue()) m_LogEventCache.emplace_back(eventName);
    return;
  }
  try {
    Host::Analytics().LogEvent(eventName);
    EventReportMgr::Log(Kivra::Format("{0}:{1}", PlatformName(), eventName));
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("firebase log error:") + e.what());
  }
}

void FirebaseEventAdapter::ReportEvent(std::string_view eventName, std::string_view argName,
                                       std::string_view argValue) {
  if (!inited) {
    // The name, key and text are copied into strings, because the caller's views may be gone by
    // the time of the replay.
    if (Queue())
      m_LogEventStringCache.push_back({std::string(eventName), {{std::string(argName), std::string(argValue)}}});
    return;
  }
  Send(eventName, argName, Value(argValue));
}

void FirebaseEventAdapter::ReportEvent(std::string_view eventName, std::string_view argName, int32_t argValue) {
  if (!inited) {
    if (Queue()) m_LogEventIntCache.push_back({std::string(eventName), {{std::string(argName), argValue}}});
    return;
  }
  Send(eventName, argName, Value(argValue));
}

void FirebaseEventAdapter::ReportEvent(std::string_view eventName, std::string_view argName, double argValue) {
  if (!inited) {
    if (Queue()) m_LogEventDoubleCache.push_back({std::string(eventName), {{std::string(argName), argValue}}});
    return;
  }
  // This path skips ServiceValue, so a whole 3.0 is not turned into an integer here as it is in a
  // parameter map.
  Send(eventName, argName, Value(argValue));
}

void FirebaseEventAdapter::ReportEvent(std::string_view eventName, std::string_view argName, int64_t argValue) {
  if (!inited) {
    if (Queue()) m_LogEventLongCache.push_back({std::string(eventName), {{std::string(argName), argValue}}});
    return;
  }
  Send(eventName, argName, Value(argValue));
}

void FirebaseEventAdapter::ReportEvent(std::string_view eventName, const EventArgs& args) {
  if (!inited) {
    if (Queue()) m_LogEventDicCache.push_back({std::string(eventName), args});
    return;
  }
  // The service's parameters and the log line,
  // "<platform>:<event>:key=<key>,value=<value>|...", are built in storage
  // kept from one event to the next (an event may be sent from a frame that
  // should allocate nothing), taken meanwhile so that a report made while
  // one is sent builds its own.
  EventArgs params = std::move(m_Params);
  // The kept storage still holds the entries of the last event, and a key left over would be sent
  // with this one.
  params.clear();
  std::string line = std::move(m_Line);
  line.clear();
  line.append(Kivra::EnumName(platform)).append(":").append(eventName).append(":");
  for (auto& [key, value] : args) {
    Value out;
    if (!ServiceValue(value, out)) Kivra::Log::Error("firebase event args error:" + key);
    // The service gets the converted value, while the log line below is built from the caller's
    // own.
    params[key] = std::move(out);
    // A token is sent as it is, and never written to the log in the clear.
    line.append("key=").append(key).append(",value=");
    if (key == "token")
      line.append(Host::MaskSecret(ValueText(value)));
    else if (value.IsString())
      line.append(value.AsString());
    else
      line.append(ValueText(value));
    // The bar follows the last pair too: event "level" with n = 5 gives
    // "Firebase:level:key=n,value=5|".
    line.append("|");
  }
  try {
    Host::Analytics().LogEvent(eventName, params);
    EventReportMgr::Log(line);
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("firebase event report error:") + e.what());
  }
  // Reached after a caught exception as well, so a failed send does not lose the storage. Buffers
  // left by a report made in between are replaced.
  m_Params = std::move(params);
  m_Line = std::move(line);
}

void FirebaseEventAdapter::DoCacheEvent() {
  EventReportMgr::Log("do cache event");
  // Each queue is taken out first: a replayed report goes straight out now.
  for (const std::string& name : std::exchange(m_LogEventCache, {})) {
    EventReportMgr::Log("do normal cache event:name = " + name);
    ReportEvent(name);
  }
  // One generic lambda serves the four single-argument queues: the stored type picks the
  // ReportEvent overload, so an int32_t goes out as an int32_t and a std::string as a text view.
  // Each of these records holds one argument, so the inner loop sends one event per record.
  auto replay = [this](auto queue, const char* kind) {
    for (auto& record : queue) {
      EventReportMgr::Log(
          Kivra::Format("do cache {0} event:name = {1},args = {2}", kind, record.eventName, int(record.args.size())));
      for (auto& [key, value] : record.args) ReportEvent(record.eventName, key, value);
    }
  };
  // The fixed order of the queues overrides arrival order between kinds: an int report queued
  // before a string report is sent after it.
  replay(std::exchange(m_LogEventStringCache, {}), "string");
  replay(std::exchange(m_LogEventIntCache, {}), "int");
  replay(std::exchange(m_LogEventDoubleCache, {}), "double");
  replay(std::exchange(m_LogEventLongCache, {}), "long");
  // The range-based for keeps the vector returned by std::exchange alive until the loop ends.
  for (auto& record : std::exchange(m_LogEventDicCache, {})) {
    EventReportMgr::Log(
        Kivra::Format("do cache dic event:name = {0},args = {1}", record.eventName, int(record.args.size())));
    ReportEvent(record.eventName, record.args);
  }
}

}  // namespace SdkAdapter
