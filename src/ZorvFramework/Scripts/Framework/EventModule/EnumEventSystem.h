#pragma once
// The integer-keyed event bus. Keys are enum values (the game's events and the
// framework's from 1000000 share one space). Listeners run in order of
// registration; one added during a send is reached by that send, one removed
// is never called, and a listener's exception reaches the sender.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

using EventParams = std::vector<std::any>;
using OnEvent = Kivra::Delegate<void(int, const EventParams&)>;

enum class EngineEventID : int32_t {
  OnPanelUpdate = 1000000,
  BackKeyDown = 1000001,
  OnDateUpdate = 1000002,
  OnLanguageChange = 1000003,
};
KIVRA_ENUM_NAMES(EngineEventID, OnPanelUpdate, BackKeyDown, OnDateUpdate, OnLanguageChange)

// Reads argument i as T, or `fallback` when it is missing or of another type.
template <class T>
T EventArg(const EventParams& args, size_t i, T fallback = T{}) {
  if (i >= args.size()) return fallback;
  if (auto* v = std::any_cast<T>(&args[i])) return *v;
  return fallback;
}

template <class K>
concept EventKey = std::is_enum_v<K> || std::is_integral_v<K>;

class EnumEventSystem : public TSingleton<EnumEventSystem>, public ICacheAble {
 public:
  template <EventKey K>
  bool Register(K key, OnEvent listener) {
    return RegisterKey(int(key), std::move(listener), KeyText(key));
  }
  template <EventKey K>
  void UnRegister(K key, const OnEvent& listener) {
    UnRegisterKey(int(key), listener);
  }
  template <EventKey K>
  bool Send(K key, const EventParams& param) {
    return SendKey(int(key), param);
  }
  template <EventKey K>
  bool Send(K key) {
    return SendKey(int(key), s_EmptyParam);
  }
  // Back to empty, as when returned to its pool; safe during a send.
  void OnCacheReset() override;

  bool RegisterKey(int key, OnEvent listener, const std::string& keyText);
  void UnRegisterKey(int key, const OnEvent& listener);
  bool SendKey(int key, const EventParams& param);

 private:
  template <EventKey K>
  static std::string KeyText(K key) {
    if constexpr (Kivra::NamedEnum<K>) {
      if (auto n = Kivra::EnumName(key); !n.empty()) return std::string(n);
    }
    return std::to_string(int64_t(key));
  }
  struct Entry {
    OnEvent listener;
    bool removed = false;
  };
  struct ListenerWrap {
    std::vector<Entry> list;
    int sending = 0;
    size_t removed = 0;  // marked entries still in the list
  };
  static void Compact(ListenerWrap& w);
  // Shared, so a send keeps its list while a listener resets the bus.
  std::unordered_map<int, std::shared_ptr<ListenerWrap>> m_AllListenerMap;
  static inline const EventParams s_EmptyParam;
};

// What one owner registered, withdrawn at once. It may outlive its bus.
class EventRegister : public Kivra::Object, public ICacheAble {
 public:
  EventRegister() = default;
  explicit EventRegister(EnumEventSystem* bus) : m_EventSystem(bus) {}
  ~EventRegister() override { UnRegisterAll(); }

  template <EventKey K>
  void Register(K key, OnEvent listener) {
    EnumEventSystem* bus = m_EventSystem.Get();
    if (!bus) return;
    if (bus->Register(key, listener)) m_DataList.push_back({int(key), std::move(listener)});
  }
  void UnRegisterAll();
  void Reset() {
    UnRegisterAll();
    m_EventSystem = nullptr;
  }
  void OnCacheReset() override { Reset(); }
  EnumEventSystem* eventSystem() const { return m_EventSystem.Get(); }
  void SetEventSystem(EnumEventSystem* bus) { m_EventSystem = bus; }

 private:
  struct EventRegisterUnit {
    int m_Key;
    OnEvent m_Listener;
  };
  std::vector<EventRegisterUnit> m_DataList;
  Kivra::Ref<EnumEventSystem> m_EventSystem;
};

}  // namespace ZorvFramework
