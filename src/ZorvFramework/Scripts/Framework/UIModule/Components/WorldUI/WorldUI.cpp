/*
 * Projects a scene point to the screen and moves a UI node onto it. A setter calls UpdateBinding,
 * through which the subclass hands its target and offsets to a WorldUIBinding; LateUpdate then
 * runs that worker. Two dirty flags take part: the component's forces one worker update even when
 * the point is out of view, and the worker's forces a write even when the projected point hasn't
 * moved.
 */
#include "ZorvFramework/Scripts/Framework/UIModule/Components/WorldUI/WorldUI.h"

#include <stdexcept>

#include "Engine/Core/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(WorldUI)
KIVRA_REGISTER_COMPONENT(WorldUIBindPos)
KIVRA_REGISTER_COMPONENT(WorldUIBindTransform)

using Kivra::Vec3;

// ---- the worker ---------------------------------------------------------------

void WorldUIBinding::Set(Kivra::Node* ui, Kivra::Node* worldObj, Vec3 uiOffset, Vec3 worldOffset) {
  // Cleared first and set again last, so a null argument leaves the binding idle instead of
  // following its previous target.
  m_BindMode = BindMode::None;
  if (!ui || !worldObj) return;
  m_TargetUI = ui;
  m_TargetObject = worldObj;
  m_UIOffset = uiOffset;
  m_WorldOffset = worldOffset;
  m_IsDirty = true;
  m_BindMode = BindMode::Transform;
}

void WorldUIBinding::Set(Kivra::Node* ui, Vec3 position, Vec3 uiOffset, Vec3 worldOffset) {
  m_BindMode = BindMode::None;
  if (!ui) return;
  m_TargetUI = ui;
  m_TargetPosition = position;
  m_UIOffset = uiOffset;
  m_WorldOffset = worldOffset;
  m_IsDirty = true;
  m_BindMode = BindMode::Position;
}

void WorldUIBinding::Update() {
  if (m_BindMode == BindMode::None) return;
  try {
    Vec3 point = m_TargetPosition;
    if (m_BindMode == BindMode::Transform) {
      // Thrown inside the try, so a lost object ends up in the log like a missing camera or UI
      // element, and the caller carries on.
      if (!m_TargetObject) throw std::runtime_error("the followed object is gone");
      point = m_TargetObject->position();
    }
    point += m_WorldOffset;
    ScenePosition2UIPosition(Kivra::Camera::main(), point, m_TargetUI.Get(), m_UIOffset);
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("WorldUIBinding: ") + e.what());
  }
}

void WorldUIBinding::ScenePosition2UIPosition(const Kivra::Camera* sceneCamera, Vec3 posInScene,
                                              Kivra::Node* uiTarget) {
  ScenePosition2UIPosition(sceneCamera, posInScene, uiTarget, Vec3(0));
}

void WorldUIBinding::ScenePosition2UIPosition(const Kivra::Camera* sceneCamera, Vec3 posInScene, Kivra::Node* uiTarget,
                                              Vec3 offset) {
  if (!sceneCamera) throw std::runtime_error("no main camera");
  if (!uiTarget) throw std::runtime_error("no UI element");
  const Vec3 viewport = sceneCamera->WorldToViewportPoint(posInScene);
  // Depth is set to 0 here, so a move straight along the line of sight doesn't count as a change
  // below.
  const Vec3 world = Kivra::Camera::ViewportToScreenPoint({viewport.x, viewport.y, 0});
  // An element moved by other code therefore stays there until the projected point changes or
  // SetDirty is called.
  if (!m_IsDirty && world == m_OldPos) return;
  m_IsDirty = false;
  m_OldPos = world;
  uiTarget->SetPosition(world);
  Vec3 local = uiTarget->localPosition();
  // Flattened before the offset is added, so the offset counts in the parent's units and can bring
  // its own z.
  local.z = 0;
  uiTarget->SetLocalPosition(local + offset);
}

// ---- the components -----------------------------------------------------------

WorldUIBinding& WorldUI::Binding() {
  if (!m_Binding) m_Binding = std::make_unique<WorldUIBinding>();
  return *m_Binding;
}

void WorldUI::SetWorldOffset(Vec3 v) {
  m_WorldOffset = v;
  UpdateBinding();
}

void WorldUI::SetUIOffset(Vec3 v) {
  m_UIOffset = v;
  UpdateBinding();
}

void WorldUI::SetTargetUI(Kivra::Node* ui) {
  m_TargetUI = ui;
  UpdateBinding();
}

void WorldUI::UpdateBinding() {
  if (!m_TargetUI) return;
  m_IsDirty = true;
  OnWorldUIBinding();
}

void WorldUI::SetDirty() {
  m_IsDirty = true;
  if (m_Binding) m_Binding->SetDirty();
}

bool WorldUI::IsWorldPositionInView(Vec3 pos) {
  const Kivra::Camera* cam = Kivra::Camera::main();
  if (!cam) return false;
  m_ViewPos = cam->WorldToViewportPoint(pos);
  // The viewport runs from 0 to 1, so x = 1.1 still counts as in view and x = 1.3 doesn't. The
  // stored m_ViewPos is also what zPos() returns.
  return m_ViewPos.x >= -0.2f && m_ViewPos.x <= 1.2f && m_ViewPos.y >= -0.2f && m_ViewPos.y <= 1.2f;
}

void WorldUI::LateUpdate() {
  if (!m_Binding) return;
  // IsNeedUpdate stands first so that it runs even when the flag is set; the subclasses refresh
  // m_ViewPos in it.
  if (IsNeedUpdate() || m_IsDirty) {
    m_IsDirty = false;
    m_Binding->Update();
  }
}

void WorldUIBindPos::OnWorldUIBinding() {
  Binding().Set(m_TargetUI.Get(), m_FollowPosition, m_UIOffset, m_WorldOffset);
}

void WorldUIBindTransform::OnWorldUIBinding() {
  if (!m_FollowObject) return;
  Binding().Set(m_TargetUI.Get(), m_FollowObject.Get(), m_UIOffset, m_WorldOffset);
}

bool WorldUIBindTransform::IsNeedUpdate() {
  return m_FollowObject && IsWorldPositionInView(m_FollowObject->position());
}

}  // namespace ZorvFramework
