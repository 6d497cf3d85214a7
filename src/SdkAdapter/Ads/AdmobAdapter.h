#pragma once
// The older manager's AdMob adapter and its units: simpler than the strategy
// units (no load numbering, no time-out, no sampling); they report straight to
// AdsMgr. Nothing in the game creates them.
#include <string>

#include "Engine/Async/Task.h"
#include "Host/Ads.h"
#include "SdkAdapter/Ads/AdsMgr.h"

namespace SdkAdapter {

class AdmobAdapter final : public BaseAdPlatformAdapter {
 public:
  void Init(const AdPlatformConfig& config) override;
  void InitAd(const AdConfig& config) override;
};

// What the older interstitial and rewarded units share.
class AdmobUnit : public BaseAd {
 public:
  void Init(const AdConfig& config) override;
  void LoadAd() override;
  bool IsReady(bool log) override;
  bool ShowAd() override;
  void HideAd() override {}
  void DestroyAd() override;
  void UpdateRetryCount(int) override {}
  void OnAdLoadSuccess() override;
  void OnAdLoadFailed() override;
  void OnAdShow() override;
  void OnAdShowEvent() override;
  void OnAdClick() override;
  void OnAdClickEvent() override;
  void OnAdClose() override;
  void TryAdReload() override;
  void TryReloadWhenLoadFailedMax() override;

  bool isReward() const { return m_Config.adType() == AdType::Reward; }

 private:
  void OnLoadAnswer(Host::AdLoad load);
  void OnImpression();
  void OnClicked();
  void OnClosed();
  void OnShowFailed(const Host::AdError& error);
  void OnPaid(const Host::AdValue& value);
  void OnEarned(Host::AdReward reward);
  // Lets go of the held advertisement, keeping the reload count.
  void DropAd();
  std::string Describe() const;

  Kivra::Own<Host::Ad> m_Ad;
  float m_ReadyTime = 0;
  bool m_CanReward = false;
};

class AdmobInterstitial final : public AdmobUnit {};
class AdmobReward final : public AdmobUnit {};

// The host has no banner service: the unit keeps its log lines and answers ready.
class AdmobBanner final : public BaseAd {
 public:
  void Init(const AdConfig& config) override;
  void LoadAd() override;
  bool IsReady(bool) override { return true; }
  bool ShowAd() override;
  void HideAd() override;
  void DestroyAd() override {}
  void UpdateRetryCount(int) override {}
  void TryAdReload() override {}
  void TryReloadWhenLoadFailedMax() override {}
};

}  // namespace SdkAdapter
