#pragma once
// The common base of every resource kind: the holder count, the state with
// its listener lists, and the defaults the kinds override.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Core/IRes.h"

namespace ZorvFramework {

class RefCounter : public virtual IRefCounter {
 public:
  int32_t refCount() const override { return m_RefCount; }
  void AddRefCount() override { ++m_RefCount; }
  // No lower bound: past 0 the count goes negative without a second call.
  void SubRef() override {
    if (--m_RefCount == 0) OnZeroRef();
  }

 protected:
  virtual ~RefCounter() = default;
  virtual void OnZeroRef() {}
  int32_t m_RefCount = 0;
};

class AbstractRes : public IRes, public RefCounter, public ICacheAble {
 public:
  const std::string& name() const override { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  int16_t resState() const override { return m_ResState; }
  // Ready fires the listeners with true.
  void SetResState(int16_t state) override;
  const Kivra::Own<Kivra::Object>& asset() const override { return m_Asset; }
  void SetAsset(Kivra::Own<Kivra::Object> asset) override { m_Asset = std::move(asset); }
  const std::string& rawAsset() const override;
  float progress() override;

  // A listener added to a ready resource runs at once and is not kept.
  void RegisterResListener(ResListener listener) override;
  void UnRegisterResListener(const ResListener& listener) override { m_ResListener.Remove(listener); }
  void LoaderRegisterListener(ResListener listener) override;
  void LoaderUnRegisterListener(const ResListener& listener) override { m_LoaderListener.Remove(listener); }
  bool IsDependResLoadFinish() const override;
  // Drops the listeners; refused (false) while loading; a ready resource
  // releases its engine object and waits again.
  bool ReleaseRes() override;
  void AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  void AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) override;
  bool LoadSync() override { return false; }
  void LoadAsync() override {}
  const std::vector<std::string>* GetDependResList() const override { return nullptr; }
  bool UnloadImage(bool) override { return false; }
  Kivra::Task<> StartIEnumeratorTask(Run<> finishCallback) override;
  void OnResLoadFailed() override;
  bool isLoadingAsync() const override { return m_ResState == eResState::kLoading && m_AsyncInFlight; }

  void Recycle2Cache() override {}
  void OnCacheReset() override;

  // Users' listeners, then loaders', each list once.
  void NotifyResEvent(bool result);
  bool CheckLoadAble() const { return m_ResState == eResState::kWaiting; }
  // One extra count on each dependency while this one loads.
  void HoldDependRes();
  void UnHoldDependRes();

 protected:
  AbstractRes() = default;
  void OnZeroRef() override;
  virtual float CalculateProgress() { return 0; }
  virtual void OnReleaseRes() {}

  // Starts the asynchronous load: loading, then the routine is queued.
  void PostAsyncLoad();
  // A synchronous load of a resource whose asynchronous one is under way
  // takes it over: the routine, when it comes back, finds the load done.
  // True when there was one to take over.
  bool TakeOverAsyncLoad();
  // Whether the load a routine started is still the current one.
  bool IsCurrentLoad(uint32_t serial) const { return serial == m_LoadSerial && isLoadingAsync(); }
  uint32_t loadSerial() const { return m_LoadSerial; }
  // The start of a queued load's routine: whether it reads at all. A load a
  // synchronous one has finished meanwhile is left alone; a resource nobody
  // holds any more fails.
  bool BeginQueuedLoad(uint32_t serial);
  // The end of the read: whether its result may be taken. A load no longer
  // current is left alone; a failed read logs `failure` and fails; a read
  // nobody holds any more fails and is left for the sweep.
  bool TakeQueuedResult(uint32_t serial, bool ok, const std::string& failure);

  // A pooled resource of kind T, named.
  template <class T>
  static Kivra::Own<T> AllocateNamed(std::string_view name) {
    Kivra::Own<T> res = ObjectPool<T>::S().Allocate();
    res->SetName(std::string(name));
    return res;
  }

  std::string m_Name;
  int16_t m_ResState = eResState::kWaiting;
  Kivra::Own<Kivra::Object> m_Asset;
  Kivra::Event<bool, IRes*> m_ResListener;
  Kivra::Event<bool, IRes*> m_LoaderListener;

 private:
  uint32_t m_LoadSerial = 0;
  uint32_t m_NotifySerial = 0;
  bool m_AsyncInFlight = false;
};

}  // namespace ZorvFramework
