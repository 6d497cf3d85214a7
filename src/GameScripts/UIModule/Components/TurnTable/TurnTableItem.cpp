/*
 * Shows one reel symbol and switches it between its sharp and its running look. Initialize fills
 * the cell from a table row and subscribes it to TurnTableAnim. From then on OnAnim swaps the
 * picture's material and the amount's alpha, until OnDestroy ends the subscription.
 */
#include "GameScripts/UIModule/Components/TurnTable/TurnTableItem.h"

#include <algorithm>

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/Model/GameDefine.h"

namespace MainGame {

using ZorvFramework::EnumEventSystem;

KIVRA_REGISTER_COMPONENT(TurnTableItem)

void TurnTableItem::Initialize(const TurnTableActivity_Data& data, const Kivra::Sprite& sprite) {
  if (image) image->sprite = sprite;
  if (text) {
    text->text = "x" + std::to_string(data.count);
    text->node()->SetActive(data.count > 0);
  }
  node()->SetActive(true);
  // A cell may be filled again; the flag lets only the first call subscribe.
  if (!std::exchange(_listening, true))
    EnumEventSystem::S().Register(GameEvent::TurnTableAnim, ZorvFramework::OnEvent(this, &TurnTableItem::OnAnim));
}

void TurnTableItem::OnAnim(int key, const ZorvFramework::EventParams& param) {
  const bool on = ZorvFramework::EventArg<bool>(param, 0, false);
  const float blend = std::clamp(ZorvFramework::EventArg<float>(param, 2, 0.5f), 0.0f, 1.0f);
  const float strength = std::clamp(ZorvFramework::EventArg<float>(param, 3, 0.5f), 0.0f, 1.0f);
  if (image) image->material = on ? ReelBlur(image->sprite, strength) : Kivra::Material::Default();
  // The amount is distance-field text, which a blur would smear into its neighbours' glyphs: it fades instead.
  if (text) text->color.a = on ? 1 - blend * 0.5f : 1;
}

Kivra::Material TurnTableItem::ReelBlur(const Kivra::Sprite& sprite, float strength) {
  const float w = sprite.texture ? float(std::max(sprite.texture->width(), 1)) : 1;
  const float h = sprite.texture ? float(std::max(sprite.texture->height(), 1)) : 1;
  // A flipped sprite has uvMin beyond uvMax, so the bounds are sorted first.
  const float u0 = std::min(sprite.uvMin.x, sprite.uvMax.x), u1 = std::max(sprite.uvMin.x, sprite.uvMax.x);
  const float v0 = std::min(sprite.uvMin.y, sprite.uvMax.y), v1 = std::max(sprite.uvMin.y, sprite.uvMax.y);
  // On an atlas 1024 texels wide, a frame from u 0.25 to 0.5 covers texels 256 to 512 and is
  // clipped to 256.5 to 511.5.
  const Kivra::Vec4 clip{u0 + 0.5f / w, v0 + 0.5f / h, std::max(u1 - 0.5f / w, u0), std::max(v1 - 0.5f / h, v0)};
  // Scaled by the frame's height, so symbols smear alike whatever share of the atlas they fill: v
  // 0.25 to 0.75 at strength 0.5 gives 0.125.
  return Kivra::Material::MotionBlur({0, (v1 - v0) * strength * 0.5f}, clip);
}

void TurnTableItem::OnDestroy() {
  if (_listening)
    EnumEventSystem::S().UnRegister(GameEvent::TurnTableAnim, ZorvFramework::OnEvent(this, &TurnTableItem::OnAnim));
}

}  // namespace MainGame
