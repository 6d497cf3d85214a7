// The UI shortcuts of Tween: fades, tints, fills, anchored moves and sizes.
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Graphic.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra {

namespace {
// T is spelled out at each call because a lambda cannot deduce std::function<T()>, while C follows
// from the component pointer.
template <class T, class C>
Tween On(C* c, std::function<T()> get, std::function<void(T)> set, T to, float seconds) {
  // A null component gives an empty handle, so chained settings do nothing and the lambdas holding
  // the null pointer never run.
  if (!c) {
    detail::ReportTweenMisuse("a UI tween needs its component");
    return {};
  }
  // The lambdas hold a raw pointer; the target's Ref ends the tween when the component dies,
  // before they could touch it.
  return Tween::To<T>(std::move(get), std::move(set), to, seconds).SetTarget(c);
}
}  // namespace

Tween Tween::Fade(CanvasGroup* g, float alpha, float s) {
  return On<float>(g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, s);
}
Tween Tween::Fade(Graphic* g, float alpha, float s) {
  return On<float>(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, s);
}
Tween Tween::Tint(Graphic* g, Color to, float s) {
  // Writes alpha too, so of a Tint and a Fade running on one graphic, the later created decides
  // the alpha.
  return On<Color>(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, s);
}
Tween Tween::Fill(UIImage* i, float amount, float s) {
  return On<float>(i, [i] { return i->fillAmount; }, [i](float f) { i->fillAmount = f; }, amount, s);
}
Tween Tween::AnchorMove(RectTransform* r, Vec2 to, float s) {
  return On<Vec2>(r, [r] { return r->anchoredPosition(); }, [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, s);
}
Tween Tween::AnchorMoveX(RectTransform* r, float to, float s) {
  // Rereads y at each write, so an AnchorMoveY can run alongside: from (10, 20), reaching x = 30
  // while y has become 35 writes (30, 35).
  return On<float>(
      r, [r] { return r->anchoredPosition().x; },
      [r](float x) { r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, to, s);
}
Tween Tween::AnchorMoveY(RectTransform* r, float to, float s) {
  return On<float>(
      r, [r] { return r->anchoredPosition().y; },
      [r](float y) { r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, to, s);
}
Tween Tween::Size(RectTransform* r, Vec2 to, float s) {
  return On<Vec2>(r, [r] { return r->sizeDelta(); }, [r](Vec2 v) { r->SetSizeDelta(v); }, to, s);
}

}  // namespace Kivra
