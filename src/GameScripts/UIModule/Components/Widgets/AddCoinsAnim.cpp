/*
 * Flies coins in two stages: all burst out round the node together, then each sets off in turn for
 * the target. PlayAddCoinsAnim stores the target and the callback, sets the sorting and starts
 * Fly, which does the rest over many frames. Launch wraps this for a flight built from a template
 * and destroys it through the callback. AddProp stands apart: it swaps a picture and enables its
 * animator.
 */
#include "GameScripts/UIModule/Components/Widgets/AddCoinsAnim.h"

#include <cmath>
#include "Engine/Scene/Node.h"

#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Core/Random.h"
#include "Engine/Tween/Tween.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(AddCoinsAnim)
KIVRA_REGISTER_COMPONENT(AddProp)

void AddCoinsAnim::PlayAddCoinsAnim(Kivra::Vec3 end, std::function<void()> callback, std::string layerName) {
  // Local zero, so the burst surrounds this node, which must already stand at the start point.
  m_Start = {};
  m_End = end;
  m_Action = std::move(callback);
  if (canvas) {
    canvas->overrideSorting = true;
    canvas->sortingLayerName = layerName;
    canvas->sortingOrder = 201;
  }
  // The sparkles draw on the coins' layer, just beneath them.
  std::vector<Kivra::UIParticleSystem*> renderers;
  node()->GetComponentsInChildren(renderers, true);
  for (Kivra::UIParticleSystem* r : renderers) {
    r->sortingLayer = layerName;
    r->sortingOrderValue = 200;
  }
  for (auto& effect : flyFinishEffect)
    if (effect) {
      effect->SetPosition(end);
      effect->SetActive(false);
    }
  Fly();
}

Kivra::Node* AddCoinsAnim::Launch(const Kivra::Template& flight, Kivra::Node* parent, Kivra::Vec3 from,
                                  Kivra::Vec3 to) {
  Kivra::Own<Kivra::Node> made = flight.Instantiate(parent);
  if (!made) return nullptr;
  made->SetPosition(from);
  made->SetLocalScale({1, 1, 1});
  if (auto* coins = made->GetComponent<AddCoinsAnim>()) {
    Kivra::Ref<Kivra::Node> landed(made.Get());
    coins->PlayAddCoinsAnim(
        to,
        [landed] {
          if (landed) landed->Destroy();
        },
        "Dialog");
  }
  return made.Get();
}

Kivra::Routine AddCoinsAnim::Fly() {
  Kivra::Random& random = Kivra::Random::Current();
  for (size_t i = 0; i < coins.size(); ++i) {
    Kivra::UIImage* coin = coins[i].Get();
    if (!coin) continue;
    coin->SetEnabled(true);
    coin->node()->SetLocalPosition(m_Start);
    coin->node()->SetLocalScale({1, 1, 1});
    const float r = random.Range(radiusMin, radiusMax);
    // The step is drawn anew for each coin, so the coins need not lie in order round the circle:
    // coin 3 with a step of 50 goes to 150 degrees, coin 4 with 35 to 140. Coin 0 goes along +x
    // whatever is drawn.
    const float a = float(random.Range(30, 60)) * float(i) * 3.14159265f / 180.0f;
    Kivra::Tween::LocalMove(coin->node(), m_Start + Kivra::Vec3(std::cos(a) * r, std::sin(a) * r, 0), 0.2f)
        .SetEase(Kivra::Ease::OutCubic);
  }
  co_await Kivra::Seconds(0.2f);
  for (size_t i = 0; i < coins.size(); ++i) {
    co_await Kivra::NextFrame();
    if (!coins[i]) continue;
    co_await Kivra::Seconds(0.05f);
    // The coin may be destroyed during either wait, hence a check after each.
    if (!coins[i]) continue;
    Kivra::Node* coin = coins[i]->node();
    if (Kivra::Node* trail = coin->child(0)) trail->SetActive(true);
    const Kivra::Vec3 start = coin->position();
    const Kivra::Vec3 d = m_End - start;
    // The curve heads sideways first and then climbs: from (0, 0) to (400, 800) the control points
    // are (200, 100) and (400, 480).
    const Kivra::Vec3 p1{start.x + 0.5f * d.x, start.y + 0.125f * d.y, start.z};
    const Kivra::Vec3 p2{m_End.x, start.y + 0.6f * d.y, start.z};
    // A coin without a matching effect still flies; it just lands without a sparkle.
    Kivra::Ref<Kivra::Node> landed(i < flyFinishEffect.size() ? flyFinishEffect[i].Get() : nullptr);
    Kivra::Ref<Kivra::Node> flying(coin);
    ZorvFramework::TweenHelper::DoBezierMove(coin, start, p1, p2, m_End, 10, 0, 0.6f, 0)
        .SetEase(Kivra::Ease::InSine)
        .OnComplete([flying, landed] {
          if (flying) flying->SetActive(false);
          if (landed) landed->SetActive(true);
          AudioHelper::S().PlaySoundShoot("coin_collect");
        });
  }
  co_await Kivra::Seconds(1.0f);
  // The field is emptied before the call, so the callback runs at most once per play.
  if (auto action = std::exchange(m_Action, nullptr)) action();
  co_await Kivra::Seconds(0.3f);
  if (!single) node()->Destroy();
}

void AddProp::PlayAddPropAnim(const Kivra::Sprite& sprite) {
  if (image) image->sprite = sprite;
  if (animator) animator->SetEnabled(true);
}

}  // namespace MainGame
