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
  if (!std::exchange(_listening, true))
    EnumEventSystem::S().Register(GameEvent::TurnTableAnim, ZorvFramework::OnEvent(this, &TurnTableItem::OnAnim));
}

void TurnTableItem::OnAnim(int key, const ZorvFramework::EventParams& param) {
  const bool on = ZorvFramework::EventArg<bool>(param, 0, false);
  const float strength = ZorvFramework::EventArg<float>(param, 3, 0.5f);
  // The engine has no motion blur: a running symbol is stretched along the reel and dimmed instead.
  const float stretch = on ? 1 + std::clamp(strength, 0.0f, 1.0f) * 0.3f : 1;
  const float alpha = on ? 0.7f : 1;
  for (Kivra::Graphic* g : {static_cast<Kivra::Graphic*>(image.Get()), static_cast<Kivra::Graphic*>(text.Get())}) {
    if (!g) continue;
    g->node()->SetLocalScale({1, stretch, 1});
    g->color.a = alpha;
  }
}

void TurnTableItem::OnDestroy() {
  if (_listening)
    EnumEventSystem::S().UnRegister(GameEvent::TurnTableAnim, ZorvFramework::OnEvent(this, &TurnTableItem::OnAnim));
}

}  // namespace MainGame
