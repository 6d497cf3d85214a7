#pragma once
// Pools of scene objects made from a template (an asset Template, or a live
// node that is copied). Spare instances wait under a container, hidden by the
// pool's strategy, and are handed out again before new ones are made.
//
//   GameObjectPoolMgr::S()->AddPool("CardItemPool", cardTemplate, 100, 10);
//   Kivra::Node* tile = GameObjectPoolMgr::S()->Allocate("CardItemPool");
//   GameObjectPoolMgr::S()->Recycle(tile);
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

class IGameObjectPoolStrategy {
 public:
  virtual void ProcessContainer(Kivra::Node* container) = 0;
  virtual void OnAllocate(Kivra::Node* instance) = 0;
  virtual void OnRecycle(Kivra::Node* instance) = 0;

 protected:
  ~IGameObjectPoolStrategy() = default;
};

// Spares sit under an inactive container.
class DefaultPoolStrategy : public TSingleton<DefaultPoolStrategy>, public IGameObjectPoolStrategy {
 public:
  void ProcessContainer(Kivra::Node* container) override { container->SetActive(false); }
  void OnAllocate(Kivra::Node*) override {}
  void OnRecycle(Kivra::Node*) override {}
};

// UI must stay active: spares go to the hidden UI layer instead.
class UIPoolStrategy : public TSingleton<UIPoolStrategy>, public IGameObjectPoolStrategy {
 public:
  void ProcessContainer(Kivra::Node* container) override;
  void OnAllocate(Kivra::Node* instance) override;
  void OnRecycle(Kivra::Node* instance) override;
};

// An instance's chance to reset itself whenever it returns to its pool.
class PoolObjectComponent : public Kivra::Component {
  KIVRA_COMPONENT(PoolObjectComponent, Kivra::Component)
 public:
  virtual void OnReset2Cache() {}
};

class GameObjectPool : public Kivra::Object, public CountObserverAble {
 public:
  // `prefab` is a Template or a node to copy. Made `initCount` instances at
  // once (no more than a positive `maxCount`).
  void InitPool(std::string poolName, Kivra::Node* parent, Kivra::Own<Kivra::Object> prefab, int maxCount,
                int initCount, IGameObjectPoolStrategy* strategy = nullptr);
  // A spare, else a new instance; null at the create limit or without a template.
  Kivra::Node* Allocate();
  void Recycle(Kivra::Node* instance);
  void RemoveAllObject(bool destroySelf, bool destroyPrefab);

  const std::string& poolName() const { return m_PoolName; }
  int currentCount() const override { return int(m_CacheStack.size()); }
  int maxCreateCount() const { return m_MaxCreateCount; }
  void SetMaxCreateCount(int count) { m_MaxCreateCount = count; }
  int maxCacheCount() const { return m_MaxCount; }
  // A smaller positive limit destroys the surplus spares.
  void SetMaxCacheCount(int count);
  int createCount() const { return m_CreateCount; }
  Kivra::Node* container() const { return m_Root.Get(); }

 private:
  Kivra::Node* CreateNewGameObject();
  bool InCache(const Kivra::Node* instance) const;
  static void ResetInstance(Kivra::Node* instance);

  std::string m_PoolName;
  Kivra::Ref<Kivra::Node> m_Root;
  Kivra::Own<Kivra::Object> m_Prefab;
  int m_MaxCount = 10;
  int m_MaxCreateCount = -1;
  IGameObjectPoolStrategy* m_Strategy = nullptr;
  std::vector<Kivra::Own<Kivra::Node>> m_CacheStack;
  bool m_HasCache = false;
  int m_CreateCount = 0;
};

class GameObjectPoolGroup : public Kivra::Object {
 public:
  GameObjectPoolGroup(Kivra::Node* parent, IGameObjectPoolStrategy* strategy)
      : m_Parent(parent), m_Strategy(strategy) {}

  bool HasPool(std::string_view name) const { return m_PoolMap.count(std::string(name)) > 0; }
  void AddPool(const std::string& poolName, Kivra::Own<Kivra::Object> prefab, int maxCount, int initCount);
  void AddPool(Kivra::Own<GameObjectPool> pool);
  Kivra::Node* Allocate(std::string_view poolName);
  void Recycle(std::string_view poolName, Kivra::Node* instance);
  // By the instance's name, which is its pool's unless someone renamed it.
  void Recycle(Kivra::Node* instance);
  void RemovePool(std::string_view poolName, bool destroyPrefab);
  void RemoveAllPool(bool destroyPrefab);
  GameObjectPool* GetPool(std::string_view poolName) const;

 private:
  Kivra::Ref<Kivra::Node> m_Parent;
  IGameObjectPoolStrategy* m_Strategy;
  std::unordered_map<std::string, Kivra::Own<GameObjectPool>> m_PoolMap;
};

class GameObjectPoolMgr : public TMonoSingleton<GameObjectPoolMgr> {
  KIVRA_COMPONENT(GameObjectPoolMgr, TMonoSingleton<GameObjectPoolMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/GameObjectPoolMgr";

  void OnSingletonInit() override;
  GameObjectPoolGroup* group() const { return m_Group.Get(); }
  bool HasPool(std::string_view name) const { return m_Group->HasPool(name); }
  void AddPool(const std::string& poolName, Kivra::Own<Kivra::Object> prefab, int maxCount, int initCount) {
    m_Group->AddPool(poolName, std::move(prefab), maxCount, initCount);
  }
  void RemovePool(std::string_view poolName, bool destroyPrefab) { m_Group->RemovePool(poolName, destroyPrefab); }
  void RemoveAllPool(bool destroyPrefab) { m_Group->RemoveAllPool(destroyPrefab); }
  Kivra::Node* Allocate(std::string_view poolName) { return m_Group->Allocate(poolName); }
  void Recycle(std::string_view poolName, Kivra::Node* instance) { m_Group->Recycle(poolName, instance); }
  void Recycle(Kivra::Node* instance) { m_Group->Recycle(instance); }
  // The caller keeps these.
  Kivra::Own<GameObjectPoolGroup> CreatePoolGroup(IGameObjectPoolStrategy* strategy);
  Kivra::Own<GameObjectPool> CreatePool(const std::string& poolName, Kivra::Own<Kivra::Object> prefab, int maxCount,
                                        int initCount, IGameObjectPoolStrategy* strategy);

 private:
  Kivra::Own<GameObjectPoolGroup> m_Group;
};

// Counts of pools, for looking at in a running game.
class ObjectPoolObserver : public Kivra::Component {
  KIVRA_COMPONENT(ObjectPoolObserver, Kivra::Component)
 public:
  void AddObserverObject(std::string name, CountObserverAble* pool);
  void UpdateState();
  const std::vector<int>& counts() const { return m_PoolCount; }

 private:
  std::vector<std::string> m_PoolTypeArray;
  std::vector<int> m_PoolCount;
  std::vector<CountObserverAble*> m_ObserverObjectList;
};

}  // namespace ZorvFramework
