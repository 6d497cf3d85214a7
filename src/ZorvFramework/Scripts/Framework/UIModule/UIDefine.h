#pragma once
// The small vocabulary shared by the UI manager, its records and the panel
// bases.
#include <any>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "Engine/Core/EnumNames.h"

namespace ZorvFramework {

class AbstractPanel;
class AbstractPage;

// The sort range an open call asks for; it hides nothing by itself.
enum class PanelType : uint8_t { Bottom = 0, Auto = 1, Top = 2 };
KIVRA_ENUM_NAMES(PanelType, Bottom, Auto, Top)

// What a panel does to the panels below it (bits).
enum class PanelHideMask : uint8_t { None = 0, UnInteractive = 1, Hide = 2 };
KIVRA_ENUM_NAMES(PanelHideMask, None, UnInteractive, Hide)
constexpr PanelHideMask operator|(PanelHideMask a, PanelHideMask b) { return PanelHideMask(uint8_t(a) | uint8_t(b)); }
constexpr bool HasMask(PanelHideMask set, PanelHideMask bit) { return (uint8_t(set) & uint8_t(bit)) != 0; }

// What a panel and its pages say to each other on the view-event bus.
enum class ViewEvent : int32_t {
  MIN = 0,
  Action_ClosePanel = 1,
  Action_HidePanel = 2,
  Action_ShowPanel = 3,
  OnPanelOpen = 4,
  OnPanelClose = 5,
  OnParamUpdate = 6,
  OnSortingLayerUpdate = 7,
  DumpTest = 8,
};
KIVRA_ENUM_NAMES(ViewEvent, MIN, Action_ClosePanel, Action_HidePanel, Action_ShowPanel, OnPanelOpen, OnPanelClose,
                 OnParamUpdate, OnSortingLayerUpdate, DumpTest)

// A panel's answer to the back key: 2 handled it, 1 stops the panels below.
enum class BackKeyCodeResult : int32_t { NONE = 0, BLOCK = 1, PROCESS = 2, PROCESS_AND_BLOCK = 3 };
KIVRA_ENUM_NAMES(BackKeyCodeResult, NONE, BLOCK, PROCESS, PROCESS_AND_BLOCK)

enum class PanelEventLogType : int32_t { None = 0, Single = 1, LifeCircleSingle = 2, Repeat = 3, Mix = 4 };
KIVRA_ENUM_NAMES(PanelEventLogType, None, Single, LifeCircleSingle, Repeat, Mix)

// The framework's own UI ids.
enum class EngineUI : int32_t {
  Engine = 100000,
  LogoPanel = 100001,
  FloatMessagePanel = 100002,
  TransitionPanel = 100003,
  MaskPanel = 100004,
  UIParticlePanel = 100005,
};
KIVRA_ENUM_NAMES(EngineUI, Engine, LogoPanel, FloatMessagePanel, TransitionPanel, MaskPanel, UIParticlePanel)

// A UI id is written as an integer or an enumeration value.
template <class K>
concept UIKey = std::is_enum_v<K> || (std::is_integral_v<K> && !std::is_same_v<K, bool>);

// Open arguments and event payloads.
using UIArgs = std::vector<std::any>;

// Waiting for a panel or page instance; each runs once.
using PanelCallback = Kivra::Callback<AbstractPanel*>;
using PageCallback = Kivra::Callback<AbstractPage*>;
using UIAction = Kivra::Callback<>;

}  // namespace ZorvFramework
