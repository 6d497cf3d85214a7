/*
 * Creates units from the configuration and carries each one through loading, showing and closing.
 * The adapter keeps a unit in its list for loading and passes it to AdsMgr, which files it by
 * scene for showing. A unit asks the host for an advertisement, subscribes to its events once it
 * arrives, and turns them into AdsMgr callbacks and reports. After a close or a failed load,
 * Normal units try to load again by themselves, while Vask units do not. Banners only write log
 * lines.
 */
#include "SdkAdapter/Ads/AdmobAdapter.h"

#include <fmt/format.h>

#include "Engine/Core/Clock.h"
#include "SdkAdapter/Ads/AdsLog.h"
#include "SdkAdapter/EventReports/EventReportMgr.h"

namespace SdkAdapter {

namespace {
// An advertisement loaded at 100 s counts as ready until just before 3100 s.
constexpr float kFreshSeconds = 3000.0f;
float Now() { return Kivra::Clock::Current().time(); }

void Report(const char* evt, const AdConfig& c) {
  EventArgs args;
  args["format"] =
      Kivra::Value(c.adType() == AdType::Reward ? AdReportEvents::RewardedAd : AdReportEvents::InterstitialAd);
  args["adNetwork"] = Kivra::Value("Admob");
  args["adUnit"] = Kivra::Value(c.adUnit);
  EventReportMgr::S().ReportEvent(evt, args, EventPlatform::Firebase);
}
}  // namespace

// ---- the adapter ---------------------------------------------------------------------------------

void AdmobAdapter::Init(const AdPlatformConfig& config) {
  if (inited) return;
  m_Config = config;
  Host::Ads().Initialize([](std::vector<Host::AdapterStatus> adapters) {
    for (const auto& a : adapters) AdsLog::Log("Adapter: " + a.name + (a.ready ? " is initialized." : " not ready."));
  });
  // Set without waiting for the adapter statuses, which are only logged.
  inited = true;
  AdsLog::Log(fmt::format("init ad platform {0} {1}", config.platformName, config.appId));
}

void AdmobAdapter::InitAd(const AdConfig& config) {
  Kivra::Own<BaseAd> ad;
  AdUnits* list = nullptr;
  switch (config.adType()) {
    case AdType::Reward:
      ad = Kivra::Make<AdmobReward>();
      list = &rewardAds;
      break;
    case AdType::Interstitial:
      ad = Kivra::Make<AdmobInterstitial>();
      list = &interAds;
      break;
    case AdType::Banner:
      ad = Kivra::Make<AdmobBanner>();
      list = &bannerAds;
      break;
    case AdType::All:
      break;
  }
  if (ad) {
    ad->Init(config);
    list->push_back(ad);
  }
  // For AdType::All no unit was made and this passes null, which OnAdInit ignores.
  AdsMgr::S().OnAdInit(ad.Get());
}

// ---- interstitial and rewarded units -------------------------------------------------------------

std::string AdmobUnit::Describe() const {
  return fmt::format("{0} {1} {2}", m_Config.platformName, m_Config.adTypeName, m_Config.adUnit);
}

void AdmobUnit::Init(const AdConfig& config) {
  m_Config = config;
  AdsLog::Log("init ad :" + Describe());
}

void AdmobUnit::LoadAd() {
  // DropAd rather than DestroyAd: the latter zeroes m_TryReloadCount, so a series of failed
  // reloads would never reach m_TryReloadMax.
  DropAd();
  // Zero marks the unit as not loaded, so IsReady answers false until OnLoadAnswer stores a time.
  m_ReadyTime = 0;
  AdsLog::Log("load ad :" + Describe());
  Host::Ads().Load(isReward() ? Host::AdFormat::Rewarded : Host::AdFormat::Interstitial, m_Config.adUnit,
                   Kivra::Callback<Host::AdLoad>(this, &AdmobUnit::OnLoadAnswer));
  Report(AdReportEvents::ad_load_prepare, m_Config);
}

// Takes the host's answer to LoadAd. An answer without an advertisement is a failure and leaves
// m_Ad empty; otherwise the events are connected before AdsMgr's listeners hear of the load, so a
// listener that shows the unit at once loses none of them.
void AdmobUnit::OnLoadAnswer(Host::AdLoad load) {
  if (!load.ad) {
    AdsLog::Error(fmt::format("ad load failed {0} :{1}", load.error.message, Describe()));
    Report(AdReportEvents::ad_load_failed, m_Config);
    OnAdLoadFailed();
    return;
  }
  AdsLog::Log((isReward() ? "ad load success:" : "ad load success :") + Describe());
  m_TryReloadCount = 0;
  m_ReadyTime = Now();
  m_Ad = load.ad;
  m_Ad->onPaid.Add(this, &AdmobUnit::OnPaid);
  m_Ad->onImpression.Add(this, &AdmobUnit::OnImpression);
  m_Ad->onClosed.Add(this, &AdmobUnit::OnClosed);
  m_Ad->onShowFailed.Add(this, &AdmobUnit::OnShowFailed);
  m_Ad->onClicked.Add(this, &AdmobUnit::OnClicked);
  OnAdLoadSuccess();
  Report(AdReportEvents::ad_load_success, m_Config);
}

// More than a query: a unit that is not ready and has used up its reloads is loaded afresh from
// here. The argument is ignored and the log line is written either way.
bool AdmobUnit::IsReady(bool) {
  const bool ready = m_Ad && m_Ad->CanShow() && m_ReadyTime > 0 && Now() - m_ReadyTime < kFreshSeconds;
  AdsLog::Log(fmt::format("ad : {0} ready : {1}{2}", Describe(), ready, isReward() ? " " : ""));
  if (!ready) TryReloadWhenLoadFailedMax();
  return ready;
}

bool AdmobUnit::ShowAd() {
  // The older units show whatever they hold, stale or not.
  if (!m_Ad) return false;
  AdsLog::Log("show ad :" + Describe());
  if (isReward()) {
    // Cleared before showing, so a reward earned in an earlier showing cannot count for this one.
    m_CanReward = false;
    m_Ad->Show(Kivra::Callback<Host::AdReward>(this, &AdmobUnit::OnEarned));
  } else {
    m_Ad->Show();
  }
  // True means the host was asked to show; a failure to show arrives later through OnShowFailed.
  return true;
}

// Also gives the unit a full set of reload attempts, which DropAd alone does not.
void AdmobUnit::DestroyAd() {
  m_TryReloadCount = 0;
  DropAd();
}

void AdmobUnit::DropAd() {
  if (!m_Ad) return;
  // The handle leaves m_Ad before Destroy runs, so code called back during Destroy finds the unit
  // empty and a nested DropAd returns at once. The local keeps the advertisement alive until the
  // call ends.
  Kivra::Own<Host::Ad> ad = std::move(m_Ad);
  m_Ad.Reset();
  ad->Destroy();
}

void AdmobUnit::OnAdLoadSuccess() {
  m_TryReloadCount = 0;
  AdsMgr::S().onAdLoaded.InvokeSafe("ad loaded", this);
}

void AdmobUnit::OnAdLoadFailed() {
  AdsMgr::S().onAdLoadFailed.InvokeSafe("ad failed", this);
  if (m_Config.strategy() == AdStrategy::Normal) TryAdReload();
}

void AdmobUnit::OnAdShow() { AdsMgr::S().onAdShow.InvokeSafe("ad shown", this); }
void AdmobUnit::OnAdShowEvent() { AdsMgr::S().onAdShowEvent.InvokeSafe("ad shown", this); }
void AdmobUnit::OnAdClick() { AdsMgr::S().onAdClick.InvokeSafe("ad clicked", this); }
void AdmobUnit::OnAdClickEvent() { AdsMgr::S().onAdClickEvent.InvokeSafe("ad clicked", this); }

// The reward is answered before onAdClose is raised, so close listeners run after the reward
// callback. Only a Normal unit then loads its next advertisement here.
void AdmobUnit::OnAdClose() {
  if (isReward()) {
    AdsLog::Log(fmt::format("ad reward state {0} {1}: {2}", m_Config.adTypeName, m_Config.adUnit, m_CanReward));
    // The older stack tells the reward once, at the close, either way.
    AdsMgr::S().ReportReward(this, m_CanReward);
    m_CanReward = false;
  }
  AdsMgr::S().onAdClose.InvokeSafe("ad closed", this);
  if (m_Config.strategy() == AdStrategy::Normal) LoadAd();
}

void AdmobUnit::OnImpression() {
  AdsLog::Log(isReward() ? "ad open:" + Describe()
                         : fmt::format("ad show {0} {1}", m_Config.adTypeName, m_Config.adUnit));
  OnAdShowEvent();
  OnAdShow();
}

void AdmobUnit::OnClicked() {
  OnAdClickEvent();
  OnAdClick();
}

// Only notes that the reward was earned; the player's answer waits for OnAdClose. A close without
// this call before it reports false.
void AdmobUnit::OnEarned(Host::AdReward reward) {
  AdsLog::Log(fmt::format("ad reward: {0} {1} :{2}", m_Config.adUnit, reward.type, reward.amount));
  m_CanReward = true;
}

void AdmobUnit::OnClosed() {
  AdsLog::Log(isReward() ? "ad close:" + Describe()
                         : fmt::format("ad close: {0} {1}", m_Config.adTypeName, m_Config.adUnit));
  // The shown advertisement goes first, since OnAdClose may start the next load. DestroyAd leaves
  // m_CanReward alone, so the reward state is still there to report.
  DestroyAd();
  OnAdClose();
}

void AdmobUnit::OnShowFailed(const Host::AdError& error) {
  AdsLog::Error(fmt::format("ad show failed {0} :{1}", error.message, Describe()));
  EventArgs args;
  args["platform"] = Kivra::Value("admob");
  args["type"] = Kivra::Value(isReward() ? "reward" : "interstitial");
  args["msg"] = Kivra::Value(error.message);
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_show_failed, args, EventPlatform::Firebase);
  // A rewarded unit treats this like a failed load: onAdLoadFailed is raised and a Normal unit
  // tries a reload. An interstitial is only reported.
  if (isReward()) OnAdLoadFailed();
}

void AdmobUnit::OnPaid(const Host::AdValue& value) {
  // The advertisement may already have been dropped when the payment is told; the name is then
  // "admob_default".
  const std::string mediation = "admob_" + (m_Ad ? m_Ad->adapterName() : std::string("default"));
  // The value comes in millionths of the currency unit: 1500000 micros become 1.5.
  AdsMgr::S().OnAdRevenue(double(float(value.micros) / 1000000.0f), value.currency, AdPlatform::Admob, mediation,
                          std::string(Kivra::EnumName(value.precision)),
                          isReward() ? AdReportEvents::RewardedAd : AdReportEvents::InterstitialAd, m_Config.adUnit);
}

void AdmobUnit::TryAdReload() {
  // _retring keeps a second reload from being scheduled while one is pending, and the count limits
  // the series.
  if (_retring || m_TryReloadCount >= m_TryReloadMax) return;
  _retring = true;
  AdsLog::Log(
      fmt::format("try reload ad {0} {1} reload count {2}", m_Config.adTypeName, m_Config.adUnit, m_TryReloadCount));
  ++m_TryReloadCount;
  ReloadAfter(0.5f);
}

// Gives a unit that ran out of reloads a new start: reports it, zeroes the count and loads again.
// Below the limit it only logs. IsReady calls this whenever the unit is not ready, so polling the
// unit is what revives it.
void AdmobUnit::TryReloadWhenLoadFailedMax() {
  AdsLog::Log(fmt::format("try reload count max {0} {1} :reload count={2} ", m_Config.adTypeName, m_Config.adUnit,
                          m_TryReloadCount));
  if (m_TryReloadCount < m_TryReloadMax) return;
  EventArgs args;
  args["format"] = Kivra::Value(Kivra::EnumName(m_Config.adType()));
  args["adNetwork"] = Kivra::Value(Kivra::EnumName(m_Config.platform()));
  args["adUnit"] = Kivra::Value(m_Config.adUnit);
  EventReportMgr::S().ReportEvent(AdReportEvents::ad_reload_failed_max, args, EventPlatform::Firebase);
  m_TryReloadCount = 0;
  AdsLog::Log(fmt::format("{0} {1} load when show failed", m_Config.adTypeName, m_Config.adUnit));
  DestroyAd();
  LoadAd();
}

// ---- banner --------------------------------------------------------------------------------------

void AdmobBanner::Init(const AdConfig& config) {
  m_Config = config;
  AdsLog::Log(fmt::format("init ad config: {0} {1} {2}", config.platformName, config.adTypeName, config.adUnit));
}

void AdmobBanner::LoadAd() {
  AdsLog::Log(fmt::format("load ad: {0} {1} {2}", m_Config.platformName, m_Config.adTypeName, m_Config.adUnit));
}

bool AdmobBanner::ShowAd() {
  AdsLog::Log(fmt::format("show ad: {0} {1} {2}", m_Config.platformName, m_Config.adTypeName, m_Config.adUnit));
  // With IsReady also true, AdsMgr::ShowBanner settles on the first banner unit of a scene.
  return true;
}

void AdmobBanner::HideAd() {
  AdsLog::Log(fmt::format("hide ad :m_Config.adType=AdmobBanner,m_Config.adUnit={0}", m_Config.adUnit));
}

}  // namespace SdkAdapter
