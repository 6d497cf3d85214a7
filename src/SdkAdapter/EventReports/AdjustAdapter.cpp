/*
 * Starts the attribution service and turns its answers into Firebase reports, sent through
 * EventReportMgr. Attribution arrives by two routes, the change callback and an explicit request,
 * and both end in ReportAttribution, which sends one event per field. The device id is asked for
 * separately; its answer is written to the preferences, from where the field reports read it.
 * Plain events and advertisement revenue take the opposite direction, straight to the attribution
 * service.
 */
#include "SdkAdapter/EventReports/AdjustAdapter.h"

#include "Engine/Core/Format.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/Manager/LevelMgr.h"
#include "GameScripts/SaveData.h"
#include "Host/Preferences.h"
#include "Host/Secrets.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"

namespace SdkAdapter {

void AdjustAdapter::Init(EventPlatform plat, std::string_view appId) {
  // A repeated Init keeps the first platform and does not start the service again.
  if (inited) return;
  platform = plat;
  inited = true;
  m_AdjustGameObj = Kivra::Node::Create("Adjust");
  m_AdjustGameObj->DontDestroyOnLoad();

  Host::AttributionConfig config;
  config.appToken = std::string(appId);
  const ZorvFramework::AppConfig* app = ZorvFramework::AppConfig::S();
  // Without an AppConfig the sandbox is on, just as in debug mode; only a config in another mode
  // turns it off.
  config.sandbox = !app || app->appMode == ZorvFramework::APP_MODE::DebugMode;
  // Both config callbacks copy this owning reference, so the adapter stays alive for as long as
  // they are kept.
  Kivra::Own<AdjustAdapter> self(this);
  config.attributionChanged = [self](const Host::AttributionInfo& info) { self->ReportAttribution(info, "_H"); };
  config.deferredDeeplink = [self](std::string_view url) { self->OnDeferredDeeplinkCallback(url); };
  Host::Attribution().Start(std::move(config));
  SetAdjustID();
  EventReportMgr::Log(Kivra::Format("init {0}:{1}", PlatformName(), Host::MaskSecret(appId)));
  Host::Attribution().RequestAttribution(Kivra::Callback<Host::AttributionInfo>::Bind(
      this, [this](Host::AttributionInfo info) { ReportAttribution(info, "_G"); }));
}

void AdjustAdapter::ReportEvent(std::string_view eventName) {
  Host::Attribution().TrackEvent(eventName);
  EventReportMgr::Log(Kivra::Format("{0}:{1}", PlatformName(), eventName));
}

void AdjustAdapter::TrackAdRevenue(const Host::AdRevenue& revenue) {
  Host::Attribution().TrackAdRevenue(revenue);
  EventReportMgr::Log(Kivra::Format("{0}: track revenue {1}", PlatformName(), revenue.amount));
}

void AdjustAdapter::SetAdjustID() {
  Host::Attribution().RequestDeviceId(Kivra::Callback<std::string>::Bind(this, [](std::string id) {
    // Sent with `single` false, so the id is reported at each answer: once for the request in Init
    // and again for those made by ReportAttribution.
    EventReportMgr::S().ReportEvent("AdjustID", "data", std::string_view(id), EventPlatform::Firebase, false);
    Host::Preferences().SetString(kAdjustIdKey, id);
    Host::Preferences().Save();
  }));
}

std::string AdjustAdapter::GetAdjustID() {
  if (Host::Preferences().HasKey(kAdjustIdKey)) return Host::Preferences().GetString(kAdjustIdKey);
  return " ";
}

void AdjustAdapter::Update(std::string_view eventName, Kivra::Value data) {
  EventArgs args;
  args["data"] = std::move(data);
  // While no id is stored yet, the parameter is still present and holds the " " of GetAdjustID.
  args["AdjustID"] = GetAdjustID();
  EventReportMgr::S().ReportEvent(eventName, args, EventPlatform::Firebase, false);
}

// A field the service left empty goes as a null.
void AdjustAdapter::UpdateData(std::string_view eventName, std::string_view data) {
  Update(eventName, data.empty() ? Kivra::Value() : Kivra::Value(data));
}
void AdjustAdapter::UpdateData(std::string_view eventName, float data) { Update(eventName, Kivra::Value(data)); }

void AdjustAdapter::ReportAttribution(const Host::AttributionInfo& info, std::string_view suffix) {
  // The id is asked for again first, but the reports below carry a new one only if the answer
  // comes before they are built; otherwise they use the stored id.
  SetAdjustID();
  // The suffix keeps the two routes apart: the network field goes out as "network_H" from the
  // change callback and as "network_G" from the request.
  const std::string s(suffix);
  UpdateData("trackerToken" + s, info.trackerToken);
  UpdateData("trackerName" + s, info.trackerName);
  UpdateData("network" + s, info.network);
  UpdateData("campaign" + s, info.campaign);
  UpdateData("adgroup" + s, info.adgroup);
  UpdateData("creative" + s, info.creative);
  UpdateData("clickLabel" + s, info.clickLabel);
  UpdateData("costType" + s, info.costType);
  // An absent cost sends no event, whereas an empty text field still sends one with a null.
  if (info.costAmount) UpdateData("costAmount" + s, float(*info.costAmount));
  UpdateData("costCurrency" + s, info.costCurrency);
  UpdateData("fbInstallReferrer" + s, info.installReferrer);
}

void AdjustAdapter::OnDeferredDeeplinkCallback(std::string_view url) {
  // The word may stand anywhere in the link but must be in lower case; other links change nothing.
  if (url.empty() || url.find("mahjong") == std::string_view::npos) return;
  MainGame::SaveData::SetUserSkin(1);
  MainGame::EventHelper::LogEvent("Skin_Mahjong_Auto_Change", true);
  MainGame::LevelMgr* levels = MainGame::LevelMgr::S();
  // With no LevelMgr at hand, the level reported is the one in the save data.
  MainGame::EventHelper::LogEvent("Tile_Skin_Level", "level",
                                  levels ? levels->Level() : MainGame::SaveData::GameLevel());
}

}  // namespace SdkAdapter
