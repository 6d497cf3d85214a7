#pragma once
// The units of the strategy stack: each wraps one configured unit id and the
// advertisement loaded for it. A load gives up after 30 s, a loaded
// advertisement is good for 3000 s, every load is numbered so that a late
// answer to an abandoned one is dropped, and a unit of the parallel loader
// retries by itself. Every event goes up to the owning adapter.
#include <string>

#include "Engine/Async/Task.h"
#include "Host/Ads.h"
#include "SdkAdapter/Ads/BaseAd.h"

namespace SdkAdapter {

class BaseStrategyAdapter;

class StrategyBaseAd : public BaseAd {
 public:
  StrategyBaseAd(const AdConfig& config, BaseStrategyAdapter* adapter, AdLoadStrategy loadStrategy);

  // The number the waterfall handed over, else the unit's own reload count.
  int RetryCount() const { return retryCount == -1 ? m_TryReloadCount : retryCount; }
  void UpdateRetryCount(int index) override { retryCount = index == -1 ? m_TryReloadCount : index; }

  void OnAdLoadSuccess() override;
  void OnAdLoadFailed() override;
  void OnAdLoadTimeOut() override;
  void TryAdReload() override;
  void TryReloadWhenLoadFailedMax() override;

 protected:
  Kivra::Ref<BaseStrategyAdapter> adapter;
  AdLoadStrategy adLoadStrategy;
  int retryCount = -1;
};

// What the interstitial and the rewarded unit share; they differ in their
// log texts, their readiness test at show time, the reward and where revenue
// goes.
class StrategyAdmobUnit : public StrategyBaseAd {
 public:
  static constexpr float kLoadTimeout = 30.0f;
  static constexpr float kFreshSeconds = 3000.0f;
  static constexpr float kSampleRate = 0.05f;

  StrategyAdmobUnit(const AdConfig& config, BaseStrategyAdapter* adapter, AdLoadStrategy loadStrategy);

  void LoadAd() override;
  bool IsReady(bool log) override;
  bool ShowAd() override;
  void HideAd() override {}
  void DestroyAd() override;
  int GetAdState() override;

  bool isReward() const { return m_Config.adType() == AdType::Reward; }
  // The advertisement held, for tests and diagnostics.
  Host::Ad* heldAd() const { return m_Ad.Get(); }

 private:
  void OnLoadAnswer(int index, Host::AdLoad load);
  void OnTimeOut();
  void OnImpression();
  void OnClicked();
  void OnEarned(Host::AdReward reward);
  void OnClosed();
  void OnShowFailed(const Host::AdError& error);
  void OnPaid(const Host::AdValue& value);
  std::string CutMessage(const std::string& message) const;
  std::string Describe() const;
  static float Now();

  Kivra::Own<Host::Ad> m_Ad;
  bool m_CanReward = false;
  float m_ReadyTime = 0;
  int _loadIndex = 0;
  int _timeOutTimerId = -1;
  bool _isLoading = false;
  bool _isLoadTimeOut = false;
  bool _isAdLoadFailed = false;
  float _time = 0;
};

class StrategyAdmobInterstitial final : public StrategyAdmobUnit {
 public:
  using StrategyAdmobUnit::StrategyAdmobUnit;
};

class StrategyAdmobReward final : public StrategyAdmobUnit {
 public:
  using StrategyAdmobUnit::StrategyAdmobUnit;
};

}  // namespace SdkAdapter
