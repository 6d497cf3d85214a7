#pragma once
// Blurs what the camera on its node films: a separable Gaussian, horizontal
// then vertical, `iterations` times over.
#include <optional>
#include <string>

#include "Engine/Render/Material.h"
#include "Engine/Scene/Camera.h"
#include "Engine/Scene/Component.h"

namespace MainGame {

class GaussianBlurEffect : public Kivra::Component, public Kivra::CameraEffect {
  KIVRA_COMPONENT(GaussianBlurEffect, Kivra::Component, blurShader, blurSize, iterations)
 public:
  std::string blurShader;  // empty: "Hidden/SeparableGaussianBlur"
  float blurSize = 1;
  int iterations = 2;

  void OnEnable() override;
  void OnRenderImage(Kivra::DrawList& list, Kivra::RenderTarget& source, Kivra::RenderTarget* destination) override;

 private:
  std::optional<Kivra::Material> _mat;
};

}  // namespace MainGame
