/*
 * Keeps spare scene nodes for reuse, so a request is met from a stack of cached nodes before the
 * prefab is copied again. InitPool must come first, since it sets the prefab, strategy and
 * container that the other calls use. A node then cycles between Allocate, which pops it and tells
 * the strategy, and Recycle, which puts it back under the container and on the stack. Groups map
 * names to pools; the manager keeps one group and hands out further groups and pools that it
 * doesn't track.
 */
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Template.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"
#include "ZorvFramework/Scripts/Tools/LayerDefine.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(PoolObjectComponent)
KIVRA_REGISTER_COMPONENT(GameObjectPoolMgr)
KIVRA_REGISTER_COMPONENT(ObjectPoolObserver)

void UIPoolStrategy::ProcessContainer(Kivra::Node* container) {
  CustomExtensions::SetAllLayer(container, LayerDefine::LAYER_HIDE_UI);
}
void UIPoolStrategy::OnAllocate(Kivra::Node* instance) {
  CustomExtensions::SetAllLayer(instance, LayerDefine::LAYER_UI);
}
void UIPoolStrategy::OnRecycle(Kivra::Node* instance) {
  CustomExtensions::SetAllLayer(instance, LayerDefine::LAYER_HIDE_UI);
}

// ---- one pool ---------------------------------------------------------------

void GameObjectPool::InitPool(std::string poolName, Kivra::Node* parent, Kivra::Own<Kivra::Object> prefab, int maxCount,
                              int initCount, IGameObjectPoolStrategy* strategy) {
  if (m_Prefab) {
    Kivra::Log::Error("Already Init GameObjectPool.");
    return;
  }
  if (!prefab) return;
  // The strategy and the prefab must both be set before the prefill loop: CreateNewGameObject
  // copies the prefab and Recycle calls the strategy.
  m_Strategy = strategy ? strategy : &DefaultPoolStrategy::S();
  m_PoolName = std::move(poolName);
  Kivra::Own<Kivra::Node> container = Kivra::Node::Create(m_PoolName);
  if (parent) container->SetParent(parent, false);
  m_Root = container.Get();
  m_Strategy->ProcessContainer(container.Get());
  m_Prefab = std::move(prefab);
  m_MaxCount = maxCount;
  // A maxCount below 1 means no limit on spares: maxCount 5 with initCount 10 prefills 5, while
  // maxCount 0 with initCount 10 prefills 10.
  const int n = maxCount >= 1 ? std::min(maxCount, initCount) : initCount;
  for (int i = 0; i < n; ++i)
    if (Kivra::Node* made = CreateNewGameObject()) Recycle(made);
}

Kivra::Node* GameObjectPool::CreateNewGameObject() {
  // Only a positive m_MaxCreateCount limits creation. m_CreateCount is not lowered when instances
  // are destroyed, so the limit covers the pool's whole life, not the nodes alive now.
  if ((m_MaxCreateCount > 0 && m_CreateCount >= m_MaxCreateCount) || !m_Prefab) return nullptr;
  Kivra::Node* container = m_Root.Get();
  Kivra::Own<Kivra::Node> made;
  if (auto* tpl = dynamic_cast<Kivra::Template*>(m_Prefab.Get()))
    made = tpl->Instantiate(container);
  else if (auto* node = dynamic_cast<Kivra::Node*>(m_Prefab.Get()))
    made = Kivra::Clone(node, container);
  if (!made) return nullptr;
  ++m_CreateCount;
  made->SetName(m_PoolName);
  return made.Get();  // its parent, the container, keeps it
}

bool GameObjectPool::InCache(const Kivra::Node* instance) const {
  return std::any_of(m_CacheStack.begin(), m_CacheStack.end(), [instance](auto& n) { return n.Get() == instance; });
}

void GameObjectPool::ResetInstance(Kivra::Node* instance) {
  if (auto* c = instance->GetComponent<PoolObjectComponent>()) c->OnReset2Cache();
}

// The returned node still sits under the container, as nothing here reparents it. With
// DefaultPoolStrategy that container is inactive, so the caller has to move the node elsewhere.
Kivra::Node* GameObjectPool::Allocate() {
  Kivra::Node* result = nullptr;
  // A spare may have been destroyed while it waited, so dead or destroy-pending ones are dropped
  // until a live one turns up, last recycled first.
  while (!m_CacheStack.empty() && !result) {
    Kivra::Own<Kivra::Node> top = std::move(m_CacheStack.back());
    m_CacheStack.pop_back();
    if (top->IsAlive() && !top->IsDestroyPending()) result = top.Get();
  }
  if (!result) {
    if (!m_Prefab) {
      Kivra::Log::Error("GameObjectPool Not Init With Prefab.");
      return nullptr;
    }
    result = CreateNewGameObject();
  }
  if (result) m_Strategy->OnAllocate(result);
  return result;
}

void GameObjectPool::Recycle(Kivra::Node* instance) {
  if (!instance) return;
  // With m_MaxCount 2 and two spares, a third instance is reset and destroyed. One that is already
  // a spare is reset but kept, since the stack still holds it.
  if (m_HasCache && m_MaxCount > 0 && int(m_CacheStack.size()) >= m_MaxCount) {
    ResetInstance(instance);
    if (!InCache(instance)) instance->Destroy();
    return;
  }
  m_HasCache = true;
  // A second entry for the same node would let Allocate hand it out twice.
  if (InCache(instance)) return;
  if (Kivra::Node* container = m_Root.Get()) instance->SetParent(container, true);
  m_Strategy->OnRecycle(instance);
  m_CacheStack.emplace_back(instance);
  ResetInstance(instance);
}

void GameObjectPool::RemoveAllObject(bool destroySelf, bool destroyPrefab) {
  if (destroyPrefab) {
    // A node prefab is destroyed, while a Template is just released. Without a prefab the pool can
    // still hand out spares but makes no new instances.
    if (auto* node = dynamic_cast<Kivra::Node*>(m_Prefab.Get())) node->Destroy();
    m_Prefab.Reset();
  }
  if (destroySelf) {
    if (Kivra::Node* container = m_Root.Get()) container->Destroy();
    m_Root.Reset();
    m_CacheStack.clear();
    return;
  }
  while (!m_CacheStack.empty()) {
    m_CacheStack.back()->Destroy();
    m_CacheStack.pop_back();
  }
}

void GameObjectPool::SetMaxCacheCount(int count) {
  m_MaxCount = count;
  // Trims from the top of the stack: 10 spares and a count of 4 destroy the 6 most recently
  // recycled. Zero or a negative count lifts the limit and destroys nothing.
  while (count > 0 && int(m_CacheStack.size()) > count) {
    m_CacheStack.back()->Destroy();
    m_CacheStack.pop_back();
  }
}

// ---- groups -----------------------------------------------------------------

void GameObjectPoolGroup::AddPool(const std::string& poolName, Kivra::Own<Kivra::Object> prefab, int maxCount,
                                  int initCount) {
  if (HasPool(poolName)) {
    Kivra::Log::Warning("Already Init GameObjectPool:" + poolName);
    return;
  }
  auto pool = Kivra::Make<GameObjectPool>();
  pool->InitPool(poolName, m_Parent.Get(), std::move(prefab), maxCount, initCount, m_Strategy);
  m_PoolMap.emplace(poolName, std::move(pool));
}

void GameObjectPoolGroup::AddPool(Kivra::Own<GameObjectPool> pool) {
  if (!pool || HasPool(pool->poolName())) return;
  std::string name = pool->poolName();
  m_PoolMap.emplace(std::move(name), std::move(pool));
}

GameObjectPool* GameObjectPoolGroup::GetPool(std::string_view poolName) const {
  auto it = m_PoolMap.find(std::string(poolName));
  return it == m_PoolMap.end() ? nullptr : it->second.Get();
}

Kivra::Node* GameObjectPoolGroup::Allocate(std::string_view poolName) {
  if (GameObjectPool* pool = GetPool(poolName)) return pool->Allocate();
  Kivra::Log::Error("Allocate Not Find Pool:" + std::string(poolName));
  return nullptr;
}

void GameObjectPoolGroup::Recycle(std::string_view poolName, Kivra::Node* instance) {
  if (GameObjectPool* pool = GetPool(poolName)) return pool->Recycle(instance);
  Kivra::Log::Error("Recycle Not Find Pool:" + std::string(poolName));
}

// A renamed instance either matches no pool, which logs an error and leaves it untouched, or lands
// in the pool that has the new name.
void GameObjectPoolGroup::Recycle(Kivra::Node* instance) {
  if (instance) Recycle(instance->name(), instance);
}

void GameObjectPoolGroup::RemovePool(std::string_view poolName, bool destroyPrefab) {
  auto it = m_PoolMap.find(std::string(poolName));
  if (it == m_PoolMap.end()) return;
  // The pool has no destructor that destroys its container, so this must run before the erase.
  it->second->RemoveAllObject(true, destroyPrefab);
  m_PoolMap.erase(it);
}

void GameObjectPoolGroup::RemoveAllPool(bool destroyPrefab) {
  for (auto& [name, pool] : m_PoolMap) pool->RemoveAllObject(true, destroyPrefab);
  m_PoolMap.clear();
}

// ---- the manager ------------------------------------------------------------

void GameObjectPoolMgr::OnSingletonInit() { m_Group = Kivra::Make<GameObjectPoolGroup>(node(), nullptr); }

// Pools in this group sit under the manager's node, but the manager's own HasPool, Allocate and
// Recycle search m_Group alone.
Kivra::Own<GameObjectPoolGroup> GameObjectPoolMgr::CreatePoolGroup(IGameObjectPoolStrategy* strategy) {
  return Kivra::Make<GameObjectPoolGroup>(node(), strategy);
}

Kivra::Own<GameObjectPool> GameObjectPoolMgr::CreatePool(const std::string& poolName, Kivra::Own<Kivra::Object> prefab,
                                                         int maxCount, int initCount,
                                                         IGameObjectPoolStrategy* strategy) {
  auto pool = Kivra::Make<GameObjectPool>();
  pool->InitPool(poolName, node(), std::move(prefab), maxCount, initCount, strategy);
  return pool;
}

// The three arrays share one index, so they must grow together. The pool pointer is not owned: a
// registered pool has to outlive later UpdateState calls. A null pool keeps its count at 0.
void ObjectPoolObserver::AddObserverObject(std::string name, CountObserverAble* pool) {
  m_PoolTypeArray.push_back(std::move(name));
  m_PoolCount.push_back(pool ? pool->currentCount() : 0);
  m_ObserverObjectList.push_back(pool);
}

void ObjectPoolObserver::UpdateState() {
  for (size_t i = 0; i < m_ObserverObjectList.size(); ++i)
    if (m_ObserverObjectList[i]) m_PoolCount[i] = m_ObserverObjectList[i]->currentCount();
}

}  // namespace ZorvFramework
