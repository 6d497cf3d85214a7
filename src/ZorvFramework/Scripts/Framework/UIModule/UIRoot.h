#pragma once
// The root of the whole UI, from the template "Resources/UI/UIRoot": the root
// canvas and its scaler, the panel root every open panel lives under, the
// inactive hide root new instances are made under (so they do not wake before
// they are bound), an effect root and an event-system object. It hands out
// sort indexes by panel type and the spots where hidden panels are parked.
//
// The engine draws screen-space canvases without a camera and leaves the
// hidden layer undrawn, so there is no UI camera to hand to panel canvases.
#include <cstdint>

#include "Engine/Core/Math.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Canvas/CanvasScaler.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIDefine.h"

namespace ZorvFramework {

class UIRoot final : public Kivra::Component {
  KIVRA_COMPONENT(UIRoot, Kivra::Component, m_PanelRoot, m_effectRoot, m_HideRoot, m_RootCanvas, m_CanvasScaler,
                  m_UIEventSystem, m_AutoDragThreshold, m_DragValue)
 public:
  static constexpr int32_t FLOAT_PANEL_INDEX = 20000001;
  static constexpr int32_t GM_PANEL_INDEX = 20000000;
  static constexpr int32_t TOP_PANEL_INDEX = 10000000;

  int32_t RequireNextPanelSortingOrder(PanelType panelType);
  void ReleasePanelSortingOrder(int32_t sortingIndex);
  Kivra::Vec3 RequireNextFreePos();
  void ReleaseFreePos(Kivra::Vec3 position);

  Kivra::Canvas* rootCanvas() const { return m_RootCanvas.Get(); }
  Kivra::CanvasScaler* canvasScaler() const { return m_CanvasScaler.Get(); }
  Kivra::Node* panelRoot() const { return m_PanelRoot.Get(); }
  Kivra::Node* hideRoot() const { return m_HideRoot.Get(); }
  Kivra::Node* effectRoot() const { return m_effectRoot.Get(); }
  bool IsFitWidth() const { return m_CanvasScaler && m_CanvasScaler->matchWidthOrHeight == 0; }
  // The last parking height handed out.
  float parkingHeight() const { return m_NextFreePos.y; }

  void Awake() override;

 private:
  Kivra::Ref<Kivra::Node> m_PanelRoot;
  Kivra::Ref<Kivra::Node> m_effectRoot;
  Kivra::Ref<Kivra::Node> m_HideRoot;
  Kivra::Ref<Kivra::Canvas> m_RootCanvas;
  Kivra::Ref<Kivra::CanvasScaler> m_CanvasScaler;
  Kivra::Ref<Kivra::Node> m_UIEventSystem;
  bool m_AutoDragThreshold = false;
  float m_DragValue = 40;
  int32_t m_AutoPanelOrder = 10;
  int32_t m_TopPanelOrder = TOP_PANEL_INDEX;
  Kivra::Vec3 m_NextFreePos{5000, 5000, 0};
};

}  // namespace ZorvFramework
