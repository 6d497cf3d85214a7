#pragma once
// UI elements pinned to points of the scene: each late update the point is
// projected through the main camera onto the screen and the element moved
// there, plus offsets. A point beyond a fifth of the screen outside the view
// freezes its element where it last was.
#include <memory>

#include "Engine/Scene/Camera.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Node.h"

namespace ZorvFramework {

class WorldUIBinding {
 public:
  enum class BindMode : int32_t { None = 0, Position = 1, Transform = 2 };

  void Set(Kivra::Node* ui, Kivra::Node* worldObj, Kivra::Vec3 uiOffset, Kivra::Vec3 worldOffset);
  void Set(Kivra::Node* ui, Kivra::Vec3 position, Kivra::Vec3 uiOffset, Kivra::Vec3 worldOffset);
  void Update();
  // Places `uiTarget` where `posInScene` shows through `sceneCamera`; the UI
  // draws in screen space, so its camera is the screen itself.
  void ScenePosition2UIPosition(const Kivra::Camera* sceneCamera, Kivra::Vec3 posInScene, Kivra::Node* uiTarget);
  void ScenePosition2UIPosition(const Kivra::Camera* sceneCamera, Kivra::Vec3 posInScene, Kivra::Node* uiTarget,
                                Kivra::Vec3 offset);

  Kivra::Vec3 worldOffset() const { return m_WorldOffset; }
  void SetWorldOffset(Kivra::Vec3 v) {
    m_WorldOffset = v;
    m_IsDirty = true;
  }
  Kivra::Vec3 uiOffset() const { return m_UIOffset; }
  void SetUIOffset(Kivra::Vec3 v) {
    m_UIOffset = v;
    m_IsDirty = true;
  }
  void SetDirty() { m_IsDirty = true; }
  BindMode bindMode() const { return m_BindMode; }

 private:
  Kivra::Ref<Kivra::Node> m_TargetUI;
  Kivra::Ref<Kivra::Node> m_TargetObject;
  Kivra::Vec3 m_TargetPosition{0};
  Kivra::Vec3 m_WorldOffset{0};
  Kivra::Vec3 m_UIOffset{0};
  Kivra::Vec3 m_OldPos{0};
  bool m_IsDirty = false;
  BindMode m_BindMode = BindMode::None;
};

class WorldUI : public Kivra::Component {
  KIVRA_COMPONENT(WorldUI, Kivra::Component, m_TargetUI, m_WorldOffset, m_UIOffset)
 public:
  Kivra::Ref<Kivra::Node> m_TargetUI;
  Kivra::Vec3 m_WorldOffset{0};
  Kivra::Vec3 m_UIOffset{0};

  float zPos() const { return m_ViewPos.z; }
  Kivra::Vec3 worldOffset() const { return m_WorldOffset; }
  void SetWorldOffset(Kivra::Vec3 v);
  Kivra::Vec3 uiOffset() const { return m_UIOffset; }
  void SetUIOffset(Kivra::Vec3 v);
  Kivra::Node* targetUI() const { return m_TargetUI.Get(); }
  void SetTargetUI(Kivra::Node* ui);

  void UpdateBinding();
  void SetDirty();
  bool IsWorldPositionInView(Kivra::Vec3 pos);
  void LateUpdate() override;
  WorldUIBinding* binding() const { return m_Binding.get(); }

  virtual void OnWorldUIBinding() {}
  virtual bool IsNeedUpdate() { return false; }

 protected:
  WorldUIBinding& Binding();
  Kivra::Vec3 m_ViewPos{0};
  bool m_IsDirty = false;

 private:
  std::unique_ptr<WorldUIBinding> m_Binding;
};

class WorldUIBindPos final : public WorldUI {
  KIVRA_COMPONENT(WorldUIBindPos, WorldUI, m_FollowPosition)
 public:
  Kivra::Vec3 m_FollowPosition{0};
  Kivra::Vec3 followPosition() const { return m_FollowPosition; }
  void SetFollowPosition(Kivra::Vec3 p) {
    m_FollowPosition = p;
    UpdateBinding();
  }
  void OnWorldUIBinding() override;
  bool IsNeedUpdate() override { return IsWorldPositionInView(m_FollowPosition); }
};

class WorldUIBindTransform final : public WorldUI {
  KIVRA_COMPONENT(WorldUIBindTransform, WorldUI, m_FollowObject)
 public:
  Kivra::Ref<Kivra::Node> m_FollowObject;
  Kivra::Node* followTransform() const { return m_FollowObject.Get(); }
  void SetFollowTransform(Kivra::Node* n) {
    m_FollowObject = n;
    UpdateBinding();
  }
  void OnWorldUIBinding() override;
  bool IsNeedUpdate() override;
};

}  // namespace ZorvFramework
