/*
 * Blurs the camera's picture by passing it back and forth between two temporary targets, with a
 * material that is made on enable and then kept.
 */
#include "GameScripts/UIModule/Components/Common/GaussianBlurEffect.h"

#include "Engine/Core/Log.h"
#include "Engine/Render/DrawList.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(GaussianBlurEffect)

void GaussianBlurEffect::OnEnable() {
  if (blurShader.empty()) blurShader = "Hidden/SeparableGaussianBlur";
  if (!_mat) {
    _mat = Kivra::Material::FromShader(blurShader);
    if (!_mat) Kivra::Log::Errorf("GaussianBlurEffect: no shader \"{}\"", blurShader);
  }
}

void GaussianBlurEffect::OnRenderImage(Kivra::DrawList& list, Kivra::RenderTarget& source,
                                       Kivra::RenderTarget* destination) {
  // Without the material the picture is still copied on, unblurred, so that the destination gets
  // its content.
  if (!_mat) {
    list.Blit(source, destination);
    return;
  }
  Kivra::Own<Kivra::RenderTarget> a = Kivra::RenderTarget::GetTemporary(source.width(), source.height());
  Kivra::Own<Kivra::RenderTarget> b = Kivra::RenderTarget::GetTemporary(source.width(), source.height());
  list.Blit(source, a.Get());
  // Each round goes from a to b horizontally and back to a vertically, so the result is in a
  // whatever the count. With 0 iterations the source comes out unblurred.
  for (int i = 0; i < iterations; ++i) {
    _mat->SetFloat("_BlurSize", blurSize);
    _mat->SetVector("_Direction", {1, 0, 0, 0});
    list.Blit(*a, b.Get(), *_mat);
    _mat->SetVector("_Direction", {0, 1, 0, 0});
    list.Blit(*b, a.Get(), *_mat);
  }
  list.Blit(*a, destination);
  Kivra::RenderTarget::ReleaseTemporary(std::move(a));
  Kivra::RenderTarget::ReleaseTemporary(std::move(b));
}

}  // namespace MainGame
