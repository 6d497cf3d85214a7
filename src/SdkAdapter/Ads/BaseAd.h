#pragma once
// One configured advertisement unit and the loaded advertisement it holds.
// The strategy units (StrategyAdUnits.h) and the older units share this base.
#include <cstdint>

#include "Engine/Async/Task.h"
#include "Engine/Core/Object.h"
#include "SdkAdapter/Ads/AdConfig.h"

namespace SdkAdapter {

class BaseAd : public Kivra::Object {
 public:
  const AdConfig& adConfig() const { return m_Config; }

  virtual void Init(const AdConfig& config) { m_Config = config; }
  virtual void LoadAd() = 0;
  virtual bool IsReady(bool log) = 0;
  virtual bool ShowAd() = 0;
  virtual void HideAd() = 0;
  virtual void DestroyAd() = 0;
  virtual void UpdateRetryCount(int index) = 0;
  virtual void OnAdLoadSuccess() {}
  virtual void OnAdLoadFailed() {}
  virtual void OnAdShow() {}
  virtual void OnAdShowEvent() {}
  virtual void OnAdReward(bool reward) { (void)reward; }
  virtual void OnAdClick() {}
  virtual void OnAdClickEvent() {}
  virtual void OnAdClose() {}
  virtual void OnAdLoadTimeOut() {}
  virtual void TryAdReload() = 0;
  virtual void TryReloadWhenLoadFailedMax() = 0;
  // One of the VaskAdEvent state codes.
  virtual int GetAdState() { return 0; }

 protected:
  // Loads again after `seconds`, ending the retry under way.
  Kivra::Task<> ReloadAfter(float seconds) {
    co_await Kivra::Seconds(seconds);
    _retring = false;
    LoadAd();
  }

  AdConfig m_Config;
  int m_TryReloadMax = 3;
  int m_TryReloadCount = 0;
  bool _retring = false;
  // This load cycle's diagnostics are sent (about one in twenty).
  bool sendEvent = false;
};

}  // namespace SdkAdapter
