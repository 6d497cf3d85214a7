#pragma once
// Mesh effects that reshape an image: onto four given corners, into a grid of
// small quads (the groundwork of a page curl), and a fade of siblings by
// their order.
#include <vector>

#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Image.h"

namespace ZorvFramework {

// Stretches a quad image onto the four points of `m_BindPos` (lower left,
// upper left, upper right, lower right, in the node's space).
class UIMeshModify final : public Kivra::MeshEffect {
  KIVRA_COMPONENT(UIMeshModify, Kivra::MeshEffect, m_BindPos, m_GraphicTarget, m_Debug)
 public:
  std::vector<Kivra::Vec3> m_BindPos;
  Kivra::Ref<Kivra::Graphic> m_GraphicTarget;
  bool m_Debug = false;

  void ModifyMesh(Kivra::VertexHelper& vh) override;
  void HashState(Kivra::LayoutHasher& h) const override;
};

// Splits an image into m_CountX x m_CountY quads, rebuilt every frame.
class TestMeshEffect final : public Kivra::MeshEffect {
  KIVRA_COMPONENT(TestMeshEffect, Kivra::MeshEffect, m_RightBottomPos, m_Image, Y, theta, rho, m_CountX, m_CountY)
 public:
  Kivra::Vec3 m_RightBottomPos{0, 0, 0};
  Kivra::Ref<Kivra::UIImage> m_Image;
  float Y = 0;
  Kivra::Vec3 apex{0, 0, 0};
  float theta = 0;
  float rho = 0;
  std::vector<Kivra::MeshVertex> m_VertexList;
  int32_t m_CountX = 10;
  int32_t m_CountY = 10;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void ModifyMesh(Kivra::VertexHelper& vh) override;
  void HashState(Kivra::LayoutHasher& h) const override;
  // Fills m_VertexList from a triangle stream of the image's quad.
  void BuildVertexList(const std::vector<Kivra::MeshVertex>& raw);
  // Where a point of the flat page goes on a cone of apex `apex` and angle
  // `theta`.
  Kivra::Vec3 CurlTurn(Kivra::Vec3 p) const;
};

// Fades a graphic by its node's place among its siblings: the last one is
// the most opaque, none below 0.2.
class AlphaGradient final : public Kivra::Component {
  KIVRA_COMPONENT(AlphaGradient, Kivra::Component, m_Target, m_MaxStep)
 public:
  Kivra::Ref<Kivra::Graphic> m_Target;
  float m_MaxStep = 0.2f;

  void Awake() override;
  void Update() override;
};

}  // namespace ZorvFramework
