/*
 * Runs the older advertisement stack: reads the unit documents, creates the AdMob adapter, and
 * files its units by type and scene. A show request looks up the scene's list and lets the current
 * show strategy pick a ready unit. Units report back through the manager's callbacks, ReportReward
 * and OnAdRevenue, which also keeps a running revenue total in the preferences. Init must finish
 * before units can be expected in the scene maps, and a timer then polls them so that exhausted
 * ones load again.
 */
#include "SdkAdapter/Ads/AdsMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Host/AppEvents.h"
#include "Host/Preferences.h"
#include "SdkAdapter/Ads/AdmobAdapter.h"
#include "SdkAdapter/Ads/AdsLog.h"
#include "SdkAdapter/EventReports/AdjustAdapter.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace SdkAdapter {

// ---- platform adapters and show strategies -------------------------------------------------------

void BaseAdPlatformAdapter::LoadAllAd() {
  LoadAd(AdType::Banner);
  LoadAd(AdType::Interstitial);
  LoadAd(AdType::Reward);
}

// AdType::All matches no list, so it loads nothing here.
void BaseAdPlatformAdapter::LoadAd(AdType adType) {
  AdUnits* list = adType == AdType::Banner         ? &bannerAds
                  : adType == AdType::Interstitial ? &interAds
                  : adType == AdType::Reward       ? &rewardAds
                                                   : nullptr;
  if (!list) return;
  // Walks a copy, so a callback raised by a load may change the adapter's list without disturbing
  // the loop.
  for (const auto& ad : AdUnits(*list)) ad->LoadAd();
}

BaseAd* AdPriorityShowStrategy::ShowAd(AdUnits& ads) {
  // Sorts the scene's stored list in place, lowest number first, with equal priorities keeping
  // their order. Units of priorities 5, 0, 1 and 2 are tried as 0, 1, 2, 5, so the 5 is reached
  // only when the other three are not ready.
  std::stable_sort(ads.begin(), ads.end(),
                   [](const auto& a, const auto& b) { return a->adConfig().priority < b->adConfig().priority; });
  for (const auto& ad : ads) {
    if (!ad->IsReady(true)) continue;
    ad->ShowAd();
    AdsLog::Log(fmt::format("priority strategy {0} {1} {2} show", ad->adConfig().sceneName, ad->adConfig().priority,
                            ad->adConfig().adUnit));
    return ad.Get();
  }
  return nullptr;
}

BaseAd* AdPlatformRateShowStrategy::ShowAd(AdUnits& ads) {
  // A single unit needs no draw, whatever its platform.
  if (ads.size() == 1) {
    if (!ads[0]->IsReady(true)) return nullptr;
    ads[0]->ShowAd();
    return ads[0].Get();
  }
  AdUnits admob, tradPlus;
  for (const auto& ad : ads) {
    if (ad->adConfig().platform() == AdPlatform::Admob) admob.push_back(ad);
    if (ad->adConfig().platform() == AdPlatform::TradPlus) tradPlus.push_back(ad);
  }
  auto* adapter = AdsMgr::S().GetPlatConfig(AdPlatform::Admob);
  const int rate = adapter ? adapter->PlatformConfig().rate : 0;
  // A rate of 70 gives a threshold of 0.7, and a draw below it tries the Admob group first.
  // Without an Admob adapter the rate is 0. The draw settles only the order: when no unit of the
  // first group is ready, the second is tried.
  const bool admobFirst = Kivra::Engine::Get().random.Value() < float(rate) / 100.0f;
  AdsLog::Log(admobFirst ? "admob first" : "tradPlus first");
  for (AdUnits* group : admobFirst ? std::array{&admob, &tradPlus} : std::array{&tradPlus, &admob}) {
    for (const auto& ad : *group) {
      if (!ad->IsReady(true)) continue;
      ad->ShowAd();
      if (group == &admob)
        AdsLog::Log(fmt::format("platform rate strategy {0} {1} {2} show", ad->adConfig().sceneName,
                                ad->adConfig().priority, ad->adConfig().adUnit));
      return ad.Get();
    }
  }
  return nullptr;
}

// ---- the manager ---------------------------------------------------------------------------------

Kivra::Task<> AdsMgr::Init(std::string configFile, bool removeAds) {
  // m_Inited is set only at the end of InitWithConfigs, so a call that found no usable document
  // can be repeated.
  if (m_Inited) co_return;
  AdsLog::Log("init config name:" + configFile);
  auto text = Kivra::Resources::Load<Kivra::TextAsset>(configFile);
  if (!text) {
    AdsLog::Log("ad config asset null");
    // The default document stands in only for a missing asset; one that is found but cannot be
    // parsed ends in the error below.
    text = Kivra::Resources::Load<Kivra::TextAsset>(m_DefaultAdConfig);
  }
  std::optional<std::vector<AdPlatformConfig>> configs;
  if (text) configs = ZorvFramework::JsonHelper::ToObject<std::vector<AdPlatformConfig>>(text->text());
  if (!configs) {
    Kivra::Log::Error("ad config is null");
    co_return;
  }
  co_await InitWithConfigs(std::move(*configs), removeAds);
}

Kivra::Task<> AdsMgr::InitWithConfigs(std::vector<AdPlatformConfig> configs, bool removeAds) {
  if (m_Inited) co_return;
  // Must be set before any unit is created, because OnAdInit reads it to turn away interstitials
  // and banners.
  m_IsRemovedAds = removeAds;
  // Needed before platform() is asked below. An unknown name throws here, before the
  // configurations are stored or an adapter exists.
  for (AdPlatformConfig& c : configs) c.OnLoaded();
  m_AdPlatformConfigs = std::move(configs);
  SetAdShowStrategy(AdShowStrategy::Priority);
  co_await Kivra::NextFrame();
  for (const AdPlatformConfig& c : m_AdPlatformConfigs)
    if (c.enable && c.platform() == AdPlatform::Admob) CreateAdmob(c);
  // Units are created in one frame and start loading in a later one.
  co_await Kivra::NextFrame();
  for (auto& [plat, adapter] : m_PlatformAdapters) adapter->LoadAllAd();
  CheckAdState();
  LoadLTV();
  m_Inited = true;
}

void AdsMgr::CreateAdmob(const AdPlatformConfig& config) {
  // One adapter per platform: a second enabled Admob entry is ignored, units included.
  if (m_PlatformAdapters.contains(AdPlatform::Admob)) return;
  auto adapter = Kivra::Make<AdmobAdapter>();
  adapter->Init(config);
  m_PlatformAdapters[AdPlatform::Admob] = adapter;
  for (const AdConfig& c : config.adConfigs) adapter->InitAd(c);
}

// Files a new unit under its scene, the list the show calls search. Once ads are removed, only
// rewarded units are filed; others are destroyed and never shown.
void AdsMgr::OnAdInit(BaseAd* ad) {
  if (!ad) return;
  const AdType type = ad->adConfig().adType();
  if (m_IsRemovedAds && type != AdType::Reward) {
    ad->DestroyAd();
    return;
  }
  auto* map = type == AdType::Reward ? &m_Rewards : type == AdType::Interstitial ? &m_Inters : &m_Banners;
  (*map)[ad->adConfig().sceneName].emplace_back(ad);
}

void AdsMgr::SetAdShowStrategy(AdShowStrategy strategy) {
  AdsLog::Log(fmt::format("set show strategy : {}", Kivra::EnumName(strategy)));
  if (strategy == AdShowStrategy::Priority) m_AdShowStrategy = std::make_unique<AdPriorityShowStrategy>();
  if (strategy == AdShowStrategy::PlatformRate) m_AdShowStrategy = std::make_unique<AdPlatformRateShowStrategy>();
}

// Answers the platform's adapter, or null when none was created; the configuration itself is read
// from the adapter.
BaseAdPlatformAdapter* AdsMgr::GetPlatConfig(AdPlatform plat) const {
  auto it = m_PlatformAdapters.find(plat);
  return it == m_PlatformAdapters.end() ? nullptr : it->second.Get();
}

bool AdsMgr::IsAdReady(AdType adType, std::string_view adScene) {
  auto* map = adType == AdType::Reward ? &m_Rewards : adType == AdType::Interstitial ? &m_Inters : nullptr;
  if (!map) return false;
  auto it = map->find(adScene);
  if (it == map->end()) return false;
  // Copied because IsReady may start a reload, whose callbacks could touch the scene's list. The
  // loop stops at the first ready unit.
  for (const auto& ad : AdUnits(it->second))
    if (ad->IsReady(true)) return true;
  return false;
}

// Common path of interstitial and rewarded shows. onAdPrepare is raised first, even if the scene
// turns out to be unknown. An unknown scene is logged and answers false; ad_all_show_failed is
// reported only when the scene exists but no unit was picked.
bool AdsMgr::Show(AdType type, std::map<std::string, AdUnits, std::less<>>& units, std::string_view scene) {
  onAdPrepare.InvokeSafe("ad prepare", type);
  auto it = units.find(scene);
  if (it == units.end()) {
    Kivra::Log::Error("no " + std::string(scene));
    return false;
  }
  if (m_AdShowStrategy && m_AdShowStrategy->ShowAd(it->second)) return true;
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_all_show_failed, "format",
                                  type == AdType::Reward ? AdReportEvents::RewardedAd : AdReportEvents::InterstitialAd,
                                  EventPlatform::Firebase);
  return false;
}

bool AdsMgr::ShowInter(std::string_view sceneName) { return Show(AdType::Interstitial, m_Inters, sceneName); }

bool AdsMgr::ShowReward(std::string_view sceneName, Kivra::Callback<BaseAd*, bool> callback, bool retry) {
  (void)retry;
  // Stored before showing, since the answer comes later through ReportReward when the unit closes.
  // It replaces any callback still waiting.
  onAdReward = std::move(callback);
  return Show(AdType::Reward, m_Rewards, sceneName);
}

void AdsMgr::ReportReward(BaseAd* ad, bool granted) {
  // Taken out and cleared before the call, so a callback that starts another ShowReward does not
  // have its new callback wiped afterwards.
  Kivra::Callback<BaseAd*, bool> answer = std::move(onAdReward);
  onAdReward = nullptr;
  answer(ad, granted);
}

void AdsMgr::ShowBanner(std::string_view adScene) {
  // Once a banner has been chosen it is used again whatever scene is asked for.
  if (m_CurrentBanner) {
    m_CurrentBanner->ShowAd();
    return;
  }
  auto it = m_Banners.find(adScene);
  if (it == m_Banners.end()) return;
  for (const auto& ad : it->second) {
    if (!ad->IsReady(true)) continue;
    ad->ShowAd();
    m_CurrentBanner = ad.Get();
    return;
  }
}

void AdsMgr::HideBanner() {
  if (m_CurrentBanner) m_CurrentBanner->HideAd();
}

void AdsMgr::RemoveAds() {
  m_IsRemovedAds = true;
  for (auto* map : {&m_Banners, &m_Inters})
    for (auto& [scene, ads] : *map)
      for (const auto& ad : ads) ad->DestroyAd();
  m_Banners.clear();
  m_Inters.clear();
  // A plain pointer into the lists just cleared, so it must not outlive them. Rewarded units stay,
  // since removing ads does not cover them.
  m_CurrentBanner = nullptr;
}

void AdsMgr::OnAdRevenue(double value, std::string currency, AdPlatform adPlatform, std::string mediation,
                         std::string precision, std::string format, std::string adUnit) {
  if (adPlatform == AdPlatform::Admob || adPlatform == AdPlatform::TradPlus || adPlatform == AdPlatform::Max) {
    const char* source = adPlatform == AdPlatform::Max ? "applovin_max_sdk" : "admob_sdk";
    // The cast gives null when no Adjust adapter is registered, and the step is skipped.
    if (auto* adjust = dynamic_cast<AdjustAdapter*>(EventReportMgr::S().GetEventReportAdapter(EventPlatform::Adjust)))
      adjust->TrackAdRevenue(Host::AdRevenue{.source = source, .amount = value, .currency = currency});
  }
  EventArgs args;
  args["value"] = Kivra::Value(value);
  args["currency"] = Kivra::Value(currency);
  args["adNetwork"] = Kivra::Value(mediation);
  args["precisionType"] = Kivra::Value(precision);
  args["format"] = Kivra::Value(format);
  args["adUnit"] = Kivra::Value(adUnit);
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_impression_revenue, args, EventPlatform::Firebase);
  Host::EventParams fb;
  fb["fb_currency"] = Kivra::Value(currency);
  if (Host::AppEvents().started()) Host::AppEvents().LogEvent("AdImpression", value, fb);
  // The total grows at once on the calling thread, while saving it and raising onAdRevenue are
  // handed to the engine thread. The queued step reads the total when it runs: with 1.5 stored,
  // payments of 0.25 and 0.5 added before the first step runs make both steps save 2.25, yet each
  // raises onAdRevenue with its own value.
  m_LifeTimeValue += value;
  if (auto* thread = ZorvFramework::ThreadMgr::S())
    thread->RunOnKivraThread(ZorvFramework::ThreadAction::Bound(this, [this, value] {
      Host::Preferences().SetString(m_LifeTimeValueKey, fmt::format("{}", m_LifeTimeValue));
      onAdRevenue.InvokeSafe("ad revenue", value);
    }));
  // Raised directly on the calling thread, so its listeners cannot count on being on the engine
  // thread.
  onAdRevenueEvent.InvokeSafe("ad revenue", value);
}

// Replaces the running total with the saved one. A missing key reads as "0", and text that does
// not start with a number also gives 0. The "{}" format used for saving writes enough digits to
// read back the same double.
void AdsMgr::LoadLTV() {
  const std::string text = Host::Preferences().GetString(m_LifeTimeValueKey, "0");
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  m_LifeTimeValue = ec == std::errc() ? v : 0;
}

void AdsMgr::CheckAdState() {
  ZorvFramework::Timer* timer = ZorvFramework::Timer::S();
  if (!timer) return;
  Kivra::Ref<AdsMgr> self(this);
  m_CheckTimerId = timer->Post2Really(
      [self](int) {
        // The manager may be gone by the time the timer fires.
        if (!self) return;
        for (auto* map : {&self->m_Inters, &self->m_Rewards})
          for (auto& [scene, ads] : *map)
            for (const auto& ad : AdUnits(ads)) ad->IsReady(true);
      },
      45.0f, -1);
}

}  // namespace SdkAdapter
