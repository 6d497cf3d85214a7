/*
 * Builds the service adapters from the configuration table and hands reports on to them. Init
 * loads the text and gives it to InitFromText, which parses it and has InitAdapters walk the
 * entries, with Create making and starting each adapter. Afterwards the ReportEvent overloads
 * differ only in the adapter method they call: they wrap that call in a lambda and leave to Route
 * the once-only check and the choice of one adapter or the whole list.
 */
#include "SdkAdapter/EventReports/EventReportMgr.h"

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Log.h"
#include "Host/Preferences.h"
#include "SdkAdapter/EventReports/AdjustAdapter.h"
#include "SdkAdapter/EventReports/FacebookEventAdapter.h"
#include "SdkAdapter/EventReports/FirebaseEventAdapter.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace SdkAdapter {

void EventReportMgr::Log(std::string_view str) {
  if (!ZorvFramework::Log::Enabled(ZorvFramework::Log::LogFlag::Normal)) return;
  // In a buffer kept from line to line, taken meanwhile as a line may log another.
  thread_local std::string kept;
  std::string line = std::move(kept);
  line.assign(m_LogTag).append(str);
  ZorvFramework::Log::i(line);
  // Returning the buffer keeps its capacity for the next line; if a nested call left its own
  // buffer here, this one replaces it.
  kept = std::move(line);
}

Kivra::Task<> EventReportMgr::Init(std::string configFile) {
  if (m_Inited) co_return;
  std::optional<std::string> json;
  if (auto text = Kivra::Resources::Load<Kivra::TextAsset>(configFile)) json = std::string(text->text());
  // The frame is waited out only after the adapters were made; a failed load finishes at once.
  if (InitFromText(json)) co_await Kivra::NextFrame();
}

bool EventReportMgr::InitFromText(const std::optional<std::string>& json) {
  if (m_Inited) return false;
  // Set before the parse, so a table that cannot be read is not tried a second time.
  m_Inited = true;
  Log("init");
  std::optional<std::vector<EventReportConfig>> configs;
  // A missing text and an unreadable one both leave `configs` unset and end in the same error
  // below.
  if (json) configs = ZorvFramework::JsonHelper::ToObject<std::vector<EventReportConfig>>(*json);
  if (!configs) {
    Kivra::Log::Error("config is null");
    return false;
  }
  // InitAdapters reads m_Configs, so the table has to be moved in first. Disabled and unknown
  // entries stay in it and remain visible through configs().
  m_Configs = std::move(*configs);
  InitAdapters();
  return true;
}

void EventReportMgr::InitAdapters() {
  for (const EventReportConfig& config : m_Configs) {
    if (!config.enable) continue;
    const auto plat = config.platform();
    if (!plat) {
      // The table ships with the game, so this is a build fault worth a line.
      Kivra::Log::Error("[EventLog]: \"" + config.platformName + "\" names no service");
      continue;
    }
    switch (*plat) {
      case EventPlatform::Firebase:
        CreateFirebaseEvenReportAdapter(config);
        break;
      case EventPlatform::Facebook:
        CreateFacebookEventReportAdapter(config);
        break;
      case EventPlatform::Adjust:
        CreateAdjustEventReportAdapter(config);
        break;
      // "All" is a valid name but stands for the whole list, so no adapter is made for it.
      case EventPlatform::All:
        break;
    }
  }
}

template <class A>
void EventReportMgr::Create(const EventReportConfig& config, EventPlatform plat) {
  if (GetEventReportAdapter(plat)) return;  // the first enabled entry of a service wins
  Kivra::Own<A> adapter = Kivra::Make<A>();
  // The adapter joins the list only after its own Init, so a report addressed to this service
  // during that call finds no adapter.
  adapter->Init(plat, config.ResolvedAppId());
  m_Adapters.emplace_back(plat, std::move(adapter));
}

void EventReportMgr::CreateFirebaseEvenReportAdapter(const EventReportConfig& config) {
  Create<FirebaseEventAdapter>(config, EventPlatform::Firebase);
}
void EventReportMgr::CreateFacebookEventReportAdapter(const EventReportConfig& config) {
  Create<FacebookEventAdapter>(config, EventPlatform::Facebook);
}
void EventReportMgr::CreateAdjustEventReportAdapter(const EventReportConfig& config) {
  Create<AdjustAdapter>(config, EventPlatform::Adjust);
}

BaseEventReportAdapter* EventReportMgr::GetEventReportAdapter(EventPlatform plat) const {
  if (plat == EventPlatform::All) return nullptr;
  for (auto& [p, adapter] : m_Adapters)
    if (p == plat) return adapter.Get();
  return nullptr;
}

// The mark is a preference named after the service and the event: "level_up" for Firebase is kept
// as "Firebase_level_up", so the same event can still go once to Facebook. Asking sets the mark,
// so of two calls in a row the first answers false and the second true.
bool EventReportMgr::CheckIsReported(std::string_view eventName, EventPlatform plat) {
  const std::string key = std::string(Kivra::EnumName(plat)) + "_" + std::string(eventName);
  const int n = Host::Preferences().GetInt(key, 0);
  if (n <= 0) Host::Preferences().SetInt(key, 1);
  return n > 0;
}

template <class F>
void EventReportMgr::Route(std::string_view eventName, EventPlatform plat, bool single, F&& send) {
  // For All, one mark such as "All_level_up" covers the whole list and is separate from the marks
  // of the single services.
  if (single && CheckIsReported(eventName, plat)) return;
  if (plat == EventPlatform::All) {
    // Adapters are never added after Init, so the list is stable here.
    for (auto& [p, adapter] : m_Adapters) send(*adapter);
    return;
  }
  if (BaseEventReportAdapter* adapter = GetEventReportAdapter(plat)) send(*adapter);
}

void EventReportMgr::ReportEvent(std::string_view eventName, const EventArgs& args, EventPlatform plat, bool single) {
  // Capturing by reference works because Route calls the lambda before it returns. An adapter that
  // keeps a report for later has to copy the name and arguments, as the Firebase queues do.
  Route(eventName, plat, single, [&](BaseEventReportAdapter& a) { a.ReportEvent(eventName, args); });
}
// The one form that the Facebook and Adjust adapters act on; their versions with arguments have
// empty bodies, so sending those to All has an effect only in Firebase.
void EventReportMgr::ReportEvent(std::string_view eventName, EventPlatform plat, bool single) {
  Route(eventName, plat, single, [&](BaseEventReportAdapter& a) { a.ReportEvent(eventName); });
}
void EventReportMgr::ReportEvent(std::string_view eventName, std::string_view argName, int32_t argValue,
                                 EventPlatform plat, bool single) {
  Route(eventName, plat, single, [&](BaseEventReportAdapter& a) { a.ReportEvent(eventName, argName, argValue); });
}
void EventReportMgr::ReportEvent(std::string_view eventName, std::string_view argName, std::string_view argValue,
                                 EventPlatform plat, bool single) {
  Route(eventName, plat, single, [&](BaseEventReportAdapter& a) { a.ReportEvent(eventName, argName, argValue); });
}
void EventReportMgr::ReportEvent(std::string_view eventName, std::string_view argName, double argValue,
                                 EventPlatform plat, bool single) {
  Route(eventName, plat, single, [&](BaseEventReportAdapter& a) { a.ReportEvent(eventName, argName, argValue); });
}

}  // namespace SdkAdapter
