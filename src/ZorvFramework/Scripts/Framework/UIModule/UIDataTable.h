#pragma once
// Every panel the UI manager can open: a UI id and its registration (name,
// which is also the template's resource name, singleton flag, cache count).
//
// A panel class declares its registration in its header and defines it in its
// own .cpp, so no central list is edited:
//
//   class HomePanel : public AbstractPanel {
//     KIVRA_COMPONENT(HomePanel, AbstractPanel)
//     ZORV_UI_INFO(HomePanel)
//     ...
//   };
//   ZORV_REGISTER_PANEL(HomePanel, 0, 0)   // HomePanel.cpp: panel type, cache count
//
// The class's id is the hash of its name; the record registers the panel when
// the program starts. Code may also register integers and enumeration values.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Scene/Component.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDefine.h"

namespace ZorvFramework {

class UIData {
 public:
  UIData(int32_t uiID, const Kivra::ComponentType* panelClass, std::string name)
      : m_Name(std::move(name)), m_UIID(uiID), m_PanelClassType(panelClass) {}
  UIData(int32_t uiID, const Kivra::ComponentType* panelClass, std::string name, bool singleton, int32_t cacheCount)
      : m_Name(std::move(name)),
        m_UIID(uiID),
        m_PanelClassType(panelClass),
        m_CacheCount(cacheCount),
        m_IsSingleton(singleton) {}

  const std::string& name() const { return m_Name; }
  int32_t uiID() const { return m_UIID; }
  const Kivra::ComponentType* panelClassType() const { return m_PanelClassType; }
  bool isSingleton() const { return m_IsSingleton; }
  int32_t shortCacheCount() const { return m_ShortCacheCount; }
  void SetShortCacheCount(int32_t v) { m_ShortCacheCount = v; }
  // What the manager works with: the registered count plus the short-term allowance.
  int32_t cacheCount() const { return m_CacheCount + m_ShortCacheCount; }

 private:
  std::string m_Name;
  int32_t m_UIID;
  const Kivra::ComponentType* m_PanelClassType = nullptr;
  int32_t m_CacheCount = 0;
  int32_t m_ShortCacheCount = 0;
  bool m_IsSingleton = true;
};

// A UI id as an integer, and its name: a member's name or the decimal digits.
template <UIKey K>
int32_t UIIdOf(K id) {
  return int32_t(id);
}
template <UIKey K>
std::string UINameOf(K id) {
  if constexpr (Kivra::NamedEnum<K>) {
    if (auto n = Kivra::EnumName(id); !n.empty()) return std::string(n);
  }
  if constexpr (std::is_enum_v<K>)
    return std::to_string(int64_t(std::underlying_type_t<K>(id)));
  else
    return std::to_string(int64_t(id));
}

// Lives for the process; records are never removed and the first one of an id wins.
class UIDataTable {
 public:
  static void Add(std::unique_ptr<UIData> data);
  static void AddPanelData(int32_t uiHashID, std::string uiName, const Kivra::ComponentType* pType, bool singleton,
                           int32_t cacheCount);
  template <UIKey K>
  static void AddPanelData(K uiID, const Kivra::ComponentType* pType, bool singleton, int32_t cacheCount) {
    AddPanelData(UIIdOf(uiID), UINameOf(uiID), pType, singleton, cacheCount);
  }
  template <UIKey K>
  static void AddPanelDataCache(K uiID, int32_t cacheCount) {
    AddPanelData(UIIdOf(uiID), UINameOf(uiID), nullptr, true, cacheCount);
  }
  static UIData* GetById(int32_t uiID);
  template <UIKey K>
  static UIData* Get(K uiID) {
    return GetById(UIIdOf(uiID));
  }

  // The UI id of a name: two interleaved lanes over its UTF-16 units. Stable
  // across runs and builds, so ids may be stored and compared.
  static int32_t StringHash(std::string_view name);
};

// A panel class's registration record; reading it registers the panel.
class UIInfoConfigAttribute {
 public:
  // The panel type is kept but changes nothing: an open call gives the type.
  UIInfoConfigAttribute(std::string_view uiName, int32_t uiTYpe, int32_t cacheCount);
  int32_t hashID;
  int32_t uiType;
  int32_t cacheCount;
};

// The record of exactly T (a class does not inherit its base's), or null.
template <class T>
const UIInfoConfigAttribute* UIInfoOf() {
  if constexpr (requires {
                  typename T::UIInfoOwner;
                  T::UIInfoConfig();
                }) {
    if constexpr (std::is_same_v<typename T::UIInfoOwner, T>) return T::UIInfoConfig();
  }
  return nullptr;
}

}  // namespace ZorvFramework

// In the class body of a panel that has a registration.
#define ZORV_UI_INFO(T)                                                \
 public:                                                               \
  using UIInfoOwner = T;                                               \
  static const ::ZorvFramework::UIInfoConfigAttribute* UIInfoConfig(); \
                                                                       \
 private:

// In the panel's .cpp: the component and its registration under its class
// name. The record is read once at start-up as well, so a panel that other
// screens open by name is known before anything has named its class.
#define ZORV_REGISTER_PANEL(T, uiType, cacheCount)                                    \
  KIVRA_REGISTER_COMPONENT(T)                                                         \
  const ::ZorvFramework::UIInfoConfigAttribute* T::UIInfoConfig() {                   \
    static const ::ZorvFramework::UIInfoConfigAttribute info(#T, uiType, cacheCount); \
    return &info;                                                                     \
  }                                                                                   \
  [[maybe_unused]] static const ::ZorvFramework::UIInfoConfigAttribute* const zorv_ui_info_##T = T::UIInfoConfig();
