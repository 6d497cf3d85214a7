/*
 * Drives the cake button: InitView fills in the rank badge and starts the countdown, a click
 * refreshes both and opens the ranking, and FlyAnimation sends the cakes of the last level end
 * into the icon. Most of the work is in routines that pause, so nodes can vanish or a newer
 * countdown can begin in between. That is why Refs are tested again after waits and each countdown
 * carries a run number compared with _countdownRun.
 */
#include "GameScripts/UIModule/Components/CakeChallenge/CakeHomeIcon.h"

#include "Engine/Core/Random.h"
#include "Engine/Scene/Template.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "GameScripts/Helper/EventHelper.h"
#include "GameScripts/UIModule/Components/CakeChallenge/CakeChallenge_Handle.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RankingListPanel.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(CakeHomeIcon)

using Kivra::Ease;
using Kivra::Tween;

void CakeHomeIcon::Start() {
  if (auto* button = node()->GetComponent<Kivra::Button>()) button->onClick.Add(this, [this] { OnClick(); });
}

void CakeHomeIcon::OnClick() {
  if (!ClickState) return;
  InitView(true);
  ClickHandle();
}

// Safe to repeat: each showing restarts the countdown, and the newer one retires the older through
// the run number.
void CakeHomeIcon::InitView(bool Openstate) {
  node()->SetActive(Openstate);
  if (!Openstate) return;
  CakeChallenge_Handle& cake = *CakeChallenge_Handle::S();
  const int32_t rank = cake.GetUserRank(IsHomeClick);
  if (RankingText) {
    RankingText->text = "#" + std::to_string(rank);
    // The badge's parent carries its background, when it has one.
    Kivra::Node* badge = RankingText->node()->parent() != node() ? RankingText->node()->parent() : RankingText->node();
    // Only ranks 1 to 40 are shown; at 41 the text is still set but the badge is hidden.
    badge->SetActive(rank >= 1 && rank <= 40);
  }
  CheckTimeRange(cake.CakeChallengeStartTime(), cake.CakeChallengeEndTime());
}

Kivra::Routine CakeHomeIcon::ClickHandle() {
  // Cleared before the dialog opens, so further clicks within the next half second are dropped by
  // OnClick.
  ClickState = false;
  CakeChallenge_Handle::ShowCakeView(false, IsHomeClick);
  co_await Kivra::Seconds(0.5f);
  ClickState = true;
  EventHelper::LogEvent(IsHomeClick ? "HomePage_Cake_Challenge_Click" : "Ending_Cake_Challenge_Click");
}

Kivra::Routine CakeHomeIcon::CheckTimeRange(Kivra::DateTime start, Kivra::DateTime end) {
  co_await Kivra::NextFrame();
  if (!node()->activeInHierarchy()) co_return;
  // Raised before the window test, so an older countdown stops even when no new one follows.
  const uint32_t run = ++_countdownRun;
  const Kivra::DateTime now = Kivra::DateTime::Now();
  // The end moment itself counts as over here. A missing start date reads as the largest date and
  // so also lands in this branch.
  if (now < start || now >= end) {
    // Limits how often the finished text is written: starting from 3, two calls write it, and the
    // third and later ones leave the label alone.
    if (--RetryNumber > 0) TimeEnd();
    co_return;
  }
  Countdown(end - now, run);
}

Kivra::Routine CakeHomeIcon::Countdown(Kivra::TimeSpan left, uint32_t run) {
  // Drops the fraction, so 90.7 seconds left begins at 90.
  int64_t total = left.ticks() / Kivra::TimeSpan::kTicksPerSecond;
  const Kivra::DateTime end = Kivra::DateTime::Now().AddSeconds(double(total));
  while (run == _countdownRun) {
    if (total <= 0) {
      TimeEnd();
      co_return;
    }
    if (TimeText)
      TimeText->text = RankingListPanel::CountdownText(Kivra::TimeSpan(total * Kivra::TimeSpan::kTicksPerSecond));
    co_await Kivra::Seconds(1);
    --total;
    // Each wait may last longer than a second, so the clock decides the end even if the counter
    // has not reached 0. The run is tested again because a newer countdown may have taken the
    // label during the wait.
    if (Kivra::DateTime::Now() >= end) {
      if (run == _countdownRun) TimeEnd();
      co_return;
    }
  }
}

void CakeHomeIcon::TimeEnd() {
  if (TimeText) TimeText->text = ZorvFramework::I18NMgr::GetCurStr("Cake_Event_Finished");
}

// For 3 cakes, they pop up at about 0, 0.1 and 0.2 seconds and take off at 0.6, 0.7 and 0.8.
// LandCake is not awaited, so the flights overlap.
Kivra::Routine CakeHomeIcon::FlyAnimation() {
  co_await Kivra::NextFrame();
  const int32_t count = CakeChallenge_Handle::UserHaveCakeNumber;
  if (count <= 0 || !FlyCakeItem || !iconImage) co_return;
  const float unit = Kivra::Canvas::WorldUnitOf(node());
  const Kivra::Vec3 start = node()->position() - Kivra::Vec3(unit, 0, 0);
  std::vector<Kivra::Ref<Kivra::Node>> cakes;
  for (int32_t i = 0; i < count; ++i) {
    cakes.push_back(PopFlyingCake(FlyCakeItem.Get(), node(), start, 0.2f));
    co_await Kivra::Seconds(0.1f);
  }
  co_await Kivra::Seconds(0.3f);
  for (auto& cake : cakes) {
    LandCake(cake);
    co_await Kivra::Seconds(0.1f);
  }
}

// Returns only a Ref to a clone placed under the parent; the receiver has to see that it is
// destroyed, as LandCake does.
Kivra::Ref<Kivra::Node> CakeHomeIcon::PopFlyingCake(Kivra::Node* item, Kivra::Node* parent, Kivra::Vec3 around,
                                                    float spread) {
  const float unit = Kivra::Canvas::WorldUnitOf(parent);
  Kivra::Own<Kivra::Node> cake = Kivra::Clone(item, parent);
  cake->SetActive(true);
  Kivra::Random& rnd = Kivra::Random::Current();
  cake->SetPosition({around.x + rnd.Range(-spread, spread) * unit, around.y + rnd.Range(-spread, spread) * unit,
                     parent->position().z});
  cake->SetLocalScale(Kivra::Vec3(0));
  if (auto* g = cake->GetComponent<Kivra::UIImage>()) {
    g->color.a = 0;
    Tween::Fade(g, 1, 0.2f);
  }
  Tween::Scale(cake.Get(), 1.2f, 0.2f);
  // Delayed by the length of the first scaling, so the cake overshoots to 1.2 and then settles at
  // 1.1.
  Tween::Scale(cake.Get(), 1.1f, 0.1f).SetDelay(0.2f);
  return Kivra::Ref<Kivra::Node>(cake.Get());
}

Kivra::Routine CakeHomeIcon::LandCake(Kivra::Ref<Kivra::Node> cake) {
  if (!cake || !iconImage) co_return;
  const Kivra::Vec3 target = iconImage->node()->position();
  Tween::Scale(cake.Get(), 1, 0.2f).SetEase(Ease::InOutQuad);
  co_await Tween::Move(cake.Get(), target, 0.3f).SetEase(Ease::InOutQuad);
  if (FlyCakeParticle) {
    Kivra::Own<Kivra::Node> burst = Kivra::Clone(FlyCakeParticle.Get(), node());
    burst->SetActive(true);
    burst->SetPosition(target);
    Kivra::Ref<Kivra::Node> keep(burst.Get());
    // The tween animates nothing and serves as a 0.6 second timer that removes the burst.
    Tween::Float(0, 1, 0.6f, [](float) {}).SetTarget(burst.Get()).OnComplete([keep] {
      if (keep) keep->Destroy();
    });
  }
  // Tested again because the cake may have gone during the flight.
  if (cake) cake->Destroy();
  if (FlyText) {
    Kivra::Own<Kivra::Node> text = Kivra::Clone(FlyText.Get(), node());
    text->SetActive(true);
    RiseText(text.Get());
  }
}

Kivra::Routine CakeHomeIcon::RiseText(Kivra::Ref<Kivra::Node> text) {
  auto* label = text ? text->GetComponentInChildren<Kivra::Text>() : nullptr;
  if (!label) co_return;
  label->color.a = 0;
  Tween::Fade(label, 1, 0.15f);
  Tween::LocalMoveY(text.Get(), 0, 0.3f);
  co_await Kivra::Seconds(0.5f);
  // The label is a plain pointer into the text node, so the node is checked before the label is
  // touched again.
  if (!text) co_return;
  co_await Tween::Fade(label, 0, 0.15f);
  if (text) text->Destroy();
}

}  // namespace MainGame
