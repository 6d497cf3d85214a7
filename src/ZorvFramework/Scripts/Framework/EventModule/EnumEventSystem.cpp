#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

#include <algorithm>

#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

bool EnumEventSystem::RegisterKey(int key, OnEvent listener, const std::string& keyText) {
  auto& slot = m_AllListenerMap[key];
  if (!slot) slot = std::make_shared<ListenerWrap>();
  ListenerWrap& w = *slot;
  for (auto& e : w.list)
    if (!e.removed && e.listener == listener) {
      Log::Log_FrameWork("Already Register Same Event:" + keyText);
      return false;
    }
  w.list.push_back({std::move(listener), false});
  return true;
}

void EnumEventSystem::UnRegisterKey(int key, const OnEvent& listener) {
  auto it = m_AllListenerMap.find(key);
  if (it == m_AllListenerMap.end()) return;
  for (auto& e : it->second->list)
    if (!e.removed && e.listener == listener) {
      e.removed = true;
      // Lazily: compacting on each removal made a board's teardown quadratic.
      ListenerWrap& w = *it->second;
      if (++w.removed * 2 > w.list.size()) Compact(w);
      return;
    }
}

void EnumEventSystem::Compact(ListenerWrap& w) {
  if (w.sending > 0 || w.removed == 0) return;
  std::erase_if(w.list, [](const Entry& e) { return e.removed; });
  w.removed = 0;
}

bool EnumEventSystem::SendKey(int key, const EventParams& param) {
  auto it = m_AllListenerMap.find(key);
  if (it == m_AllListenerMap.end()) return false;
  std::shared_ptr<ListenerWrap> keep = it->second;
  ListenerWrap& w = *keep;
  ++w.sending;
  struct Leave {
    ListenerWrap& w;
    ~Leave() {
      if (--w.sending == 0) Compact(w);
    }
  } leave{w};
  // Appended listeners are reached; removed ones are skipped.
  for (size_t i = 0; i < w.list.size(); ++i) {
    if (w.list[i].removed) continue;
    OnEvent listener = w.list[i].listener;
    if (!listener.IsAlive()) {
      w.list[i].removed = true;
      ++w.removed;
      continue;
    }
    listener(key, param);
  }
  return true;
}

void EnumEventSystem::OnCacheReset() {
  // A send under way calls nobody after this.
  for (auto& [key, w] : m_AllListenerMap) {
    for (auto& e : w->list) e.removed = true;
    w->removed = w->list.size();
  }
  m_AllListenerMap.clear();
}

void EventRegister::UnRegisterAll() {
  if (EnumEventSystem* bus = m_EventSystem.Get())
    for (auto it = m_DataList.rbegin(); it != m_DataList.rend(); ++it) bus->UnRegisterKey(it->m_Key, it->m_Listener);
  m_DataList.clear();
}

}  // namespace ZorvFramework
