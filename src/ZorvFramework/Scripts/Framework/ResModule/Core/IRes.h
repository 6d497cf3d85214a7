#pragma once
// The resource contract: every loadable thing is a resource object known by a
// unique name, counted by the loaders that hold it, with a load state, the
// loaded engine object and two lists of completion listeners (users first,
// then loaders; each list fires once per load).
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Core/Delegate.h"
#include "Engine/Core/Object.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/Run.h"

namespace ZorvFramework {

class IRes;
class ResLoader;
class IResLoaderStrategy;

// Load states: plain 16-bit constants, as stored.
struct eResState {
  static constexpr int16_t kWaiting = 0;  // not loaded: initial, released or failed
  static constexpr int16_t kLoading = 1;
  static constexpr int16_t kReady = 2;
  static constexpr int16_t kDisposing = 4;  // never assigned
  static bool isReady(int16_t value) { return value == kReady; }
};

// Kinds a table entry or a factory call asks for.
struct eResType {
  static constexpr int16_t kAssetBundle = 0;
  static constexpr int16_t kABAsset = 1;
  static constexpr int16_t kABScene = 2;
  static constexpr int16_t kInternal = 3;
  static constexpr int16_t kNetImageRes = 4;
  static constexpr int16_t kHotUpdateRes = 5;
};

using ResListener = Kivra::Delegate<void(bool, IRes*)>;

// Holders of a resource. (Object's AddRef keeps memory; this counts the
// loaders that hold the resource, which decides when it unloads.)
class IRefCounter {
 public:
  virtual int32_t refCount() const = 0;
  virtual void AddRefCount() = 0;
  virtual void SubRef() = 0;

 protected:
  ~IRefCounter() = default;
};

// A step sequence run by the resource manager, which calls back when done.
class IEnumeratorTask {
 public:
  // Must call `finishCallback` exactly once, when the work is over.
  virtual Kivra::Task<> StartIEnumeratorTask(Run<> finishCallback) = 0;

 protected:
  ~IEnumeratorTask() = default;
};

class IEnumeratorTaskMgr {
 public:
  virtual void PostIEnumeratorTask(IEnumeratorTask* task) = 0;

 protected:
  ~IEnumeratorTaskMgr() = default;
};

class IRes : public Kivra::Object, public virtual IRefCounter, public ICacheType, public IEnumeratorTask {
 public:
  virtual const std::string& name() const = 0;
  virtual int16_t resState() const = 0;
  virtual void SetResState(int16_t state) = 0;
  virtual const Kivra::Own<Kivra::Object>& asset() const = 0;
  virtual void SetAsset(Kivra::Own<Kivra::Object> asset) = 0;
  // Bytes that are not an engine object (a downloaded text).
  virtual const std::string& rawAsset() const = 0;
  virtual float progress() = 0;
  virtual void RegisterResListener(ResListener listener) = 0;
  virtual void UnRegisterResListener(const ResListener& listener) = 0;
  virtual void LoaderRegisterListener(ResListener listener) = 0;
  virtual void LoaderUnRegisterListener(const ResListener& listener) = 0;
  virtual bool UnloadImage(bool flag) = 0;
  virtual bool LoadSync() = 0;
  virtual void LoadAsync() = 0;
  // The names to load first, or none.
  virtual const std::vector<std::string>* GetDependResList() const = 0;
  virtual bool IsDependResLoadFinish() const = 0;
  virtual bool ReleaseRes() = 0;
  virtual void AcceptLoaderStrategySync(ResLoader* loader, IResLoaderStrategy* strategy) = 0;
  virtual void AcceptLoaderStrategyAsync(ResLoader* loader, IResLoaderStrategy* strategy) = 0;
  // Fails a load that is under way or never started: the listeners hear false.
  virtual void OnResLoadFailed() = 0;
  // True while this resource's own asynchronous load is under way.
  virtual bool isLoadingAsync() const = 0;
};

}  // namespace ZorvFramework
