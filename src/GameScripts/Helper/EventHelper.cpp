/*
 * Sends game events to Firebase with a set of common parameters, and conversion events to
 * Firebase, Facebook and Adjust without them. The `LogEvent` overloads end in one private
 * function, which adds the common values last so that they replace a caller's entry of the same
 * key. Those values are read from the level, advertisement and purchase singletons at the moment
 * of sending, so an event describes the state after whatever led to it.
 */
#include "GameScripts/Helper/EventHelper.h"

#include "GameScripts/Helper/AdsHelper.h"
#include "GameScripts/Helper/PurchaseHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/Utilities/GameUtilities.h"
#include "GameScripts/Utilities/TimeUtilities.h"
#include "Host/Attribution.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"

namespace MainGame {

using SdkAdapter::EventPlatform;
using SdkAdapter::EventReportMgr;

namespace {
void Report(std::string_view evt, EventParamMap& args) {
  EventHelper::AddCommonArgs(args);
  EventReportMgr::S().ReportEvent(evt, args, EventPlatform::Firebase, false);
}
}  // namespace

void EventHelper::LogEvent(std::string_view evt, EventParamMap args) { Report(evt, args); }

void EventHelper::LogEvent(std::string_view evt, std::initializer_list<EventParam> params) {
  // Taken for the event and given back after, so an event sent while one is
  // being reported builds its own.
  thread_local EventParamMap kept;
  EventParamMap args = std::move(kept);
  // The map taken over still holds the previous event's entries, common ones included; without
  // this they would go out with the new event.
  args.clear();
  for (const EventParam& p : params) args[std::string(p.key)] = p.value;
  Report(evt, args);
  kept = std::move(args);
}

void EventHelper::LogEvent(std::string_view evt, std::string_view key, const Kivra::Value& value) {
  LogEvent(evt, {EventParam{key, value}});
}

void EventHelper::AddCommonArgs(EventParamMap& args) {
  // Reading these makes the level, advertisement and purchase singletons.
  LevelMgr* levels = LevelMgr::S();
  // The saved level stands in when there is no level manager, so the parameter is set in either
  // case.
  args["level"] = Kivra::Value(int32_t(levels ? levels->Level() : SaveData::GameLevel()));
  args["reward"] = Kivra::Value(int32_t(AdsHelper::S().RewardCount()));
  args["buy"] = Kivra::Value(PurchaseHelper::S().PurchaseCost());
  args["noads"] = Kivra::Value(AdsHelper::S().RemoveAds() ? "yes" : "no");
}

// `fbEvent` serves both Firebase and Facebook, while Adjust knows the event by its own token,
// hence the second argument.
void EventHelper::LogIncreaseEvent(std::string_view fbEvent, std::string_view adjustEvent) {
  EventReportMgr::S().ReportEvent(fbEvent, EventPlatform::Firebase, false);
  EventReportMgr::S().ReportEvent(fbEvent, EventPlatform::Facebook, false);
  EventReportMgr::S().ReportEvent(adjustEvent, EventPlatform::Adjust, false);
}

void EventHelper::TrackAdjustEvent(std::string_view evt) { Host::Attribution().TrackEvent(evt); }

void EventHelper::LogFacebookEvent(std::string_view evt) {
  EventReportMgr::S().ReportEvent(evt, EventPlatform::Facebook, false);
}

void EventHelper::LogAppOpen() {
  LogEvent("start_app");
  if (GameUtilities::NetAvailable())
    LogEvent("ad_net_open_on", "type", GameUtilities::GetNetworkType());
  else
    LogEvent("ad_net_open_off");
  // A start on day 3 sends both events, the second with day = 3; a start on day 4 sends the second
  // alone. A player who does not open the game on day 3 therefore never sends the first.
  const int days = TimeUtilities::InstallDays();
  if (days == 3) LogEvent("User_Start_Day3", false);
  LogEvent("User_Start_Day", "day", int32_t(days));
}

void EventHelper::LogNetState() { LogEvent("user_net", "state", GameUtilities::NetAvailable() ? "Yes" : "No"); }

}  // namespace MainGame
