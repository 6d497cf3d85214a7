#pragma once
// What a loader's owner does with each finished resource. A resource calls
// the overload of its own kind (double dispatch); the defaults do nothing.
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class ResLoader;
class IRes;
class AssetBundleRes;
class AssetRes;
class InternalRes;

class IResLoaderStrategy {
 public:
  virtual void OnAllTaskFinish(ResLoader* loader) = 0;
  virtual void OnSyncLoadFinish(ResLoader* loader, IRes* res) = 0;
  virtual void OnSyncLoadFinish(ResLoader* loader, AssetBundleRes* res) = 0;
  virtual void OnSyncLoadFinish(ResLoader* loader, AssetRes* res) = 0;
  virtual void OnSyncLoadFinish(ResLoader* loader, InternalRes* res) = 0;
  virtual void OnAsyncLoadFinish(ResLoader* loader, IRes* res) = 0;
  virtual void OnAsyncLoadFinish(ResLoader* loader, AssetBundleRes* res) = 0;
  virtual void OnAsyncLoadFinish(ResLoader* loader, AssetRes* res) = 0;
  virtual void OnAsyncLoadFinish(ResLoader* loader, InternalRes* res) = 0;

 protected:
  ~IResLoaderStrategy() = default;
};

// The base to derive a strategy from: every call does nothing.
class AbstractResLoaderStrategy : public IResLoaderStrategy {
 public:
  void OnAllTaskFinish(ResLoader*) override {}
  void OnSyncLoadFinish(ResLoader*, IRes*) override {}
  void OnSyncLoadFinish(ResLoader*, AssetBundleRes*) override {}
  void OnSyncLoadFinish(ResLoader*, AssetRes*) override {}
  void OnSyncLoadFinish(ResLoader*, InternalRes*) override {}
  void OnAsyncLoadFinish(ResLoader*, IRes*) override {}
  void OnAsyncLoadFinish(ResLoader*, AssetBundleRes*) override {}
  void OnAsyncLoadFinish(ResLoader*, AssetRes*) override {}
  void OnAsyncLoadFinish(ResLoader*, InternalRes*) override {}

 protected:
  ~AbstractResLoaderStrategy() = default;
};

class DefaultLoaderStrategy final : public AbstractResLoaderStrategy {};

// Queues every asset of a finished bundle at the front of the loader's list.
// Nothing selects it.
class UILoaderStrategy : public TSingleton<UILoaderStrategy>, public AbstractResLoaderStrategy {
 public:
  void OnSyncLoadFinish(ResLoader* loader, AssetBundleRes* res) override { QueueAssets(loader, res); }
  void OnAsyncLoadFinish(ResLoader* loader, AssetBundleRes* res) override { QueueAssets(loader, res); }
  using AbstractResLoaderStrategy::OnAsyncLoadFinish;
  using AbstractResLoaderStrategy::OnSyncLoadFinish;

 private:
  static void QueueAssets(ResLoader* loader, AssetBundleRes* res);
};

}  // namespace ZorvFramework
