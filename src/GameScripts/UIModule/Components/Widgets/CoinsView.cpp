/*
 * Keeps the coin count on both skins in step with UserMgr's balance. UpdateCoins copies the
 * balance into `_coins` and shows it, at Start and on each CoinsUpdate event while the view is
 * enabled. PlayAddCoinsAnim counts from that stored number instead, so a refresh just before it
 * leaves nothing to count. FlyCoinsIn spaces the flight, the count-up and the notice to listeners.
 */
#include "GameScripts/UIModule/Components/Widgets/CoinsView.h"

#include "Engine/Core/Format.h"
#include "Engine/Scene/Node.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Helper/AudioHelper.h"
#include "GameScripts/Helper/PanelHelper.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/Model/GameDefine.h"
#include "ZorvFramework/Scripts/Framework/UIModule/TweenHelper.h"

namespace MainGame {

KIVRA_REGISTER_COMPONENT(CoinsView)

void CoinsView::Awake() {
  _button = node()->GetComponent<Kivra::Button>();
  _wood = ABTestMgr::S().GetABTestGroup(ABTestMgr::TEST_Wood_826) == 3;
  if (normal) normal->SetActive(!_wood);
  if (wood) wood->SetActive(_wood);
}

void CoinsView::Start() {
  UpdateCoins();
  if (!_button) return;
  _button->interactable = clickable;
  _button->onClick.Add(this, [this] {
    if (OnCoinsViewClick) OnCoinsViewClick();
  });
}

void CoinsView::OnEnable() {
  ZorvFramework::EnumEventSystem::S().Register(GameEvent::CoinsUpdate,
                                               ZorvFramework::OnEvent(this, &CoinsView::HandleEvent));
}

void CoinsView::OnDisable() {
  ZorvFramework::EnumEventSystem::S().UnRegister(GameEvent::CoinsUpdate,
                                                 ZorvFramework::OnEvent(this, &CoinsView::HandleEvent));
}

void CoinsView::HandleEvent(int id, const ZorvFramework::EventParams& args) {
  (void)id, (void)args;
  UpdateCoins();
}

void CoinsView::Show(int value) {
  const std::string text = Kivra::Format("{0}", value);
  if (coins) coins->text = text;
  if (coins2) coins2->text = text;
}

void CoinsView::UpdateCoins() {
  _coins = UserMgr::S().Coins();
  Show(_coins);
}

void CoinsView::PlayAddCoinsAnim() {
  // The view may go away while the number runs, so the tween's callback holds a reference it can
  // test.
  Kivra::Ref<CoinsView> self(this);
  // The shown value drops its fraction, and a float holds every whole number only up to
  // 16,777,216, so the closing UpdateCoins puts the exact balance in place.
  ZorvFramework::TweenHelper::DoFloat(float(_coins), float(UserMgr::S().Coins()), 0.5f,
                                      [self](float v) {
                                        if (self) self->Show(int(v));
                                      })
      .SetLink(this)
      .OnComplete(this, [this] { UpdateCoins(); });
}

Kivra::Task<> CoinsView::FlyCoinsIn(Kivra::Ref<CoinsView> counter, Kivra::Vec3 from) {
  PanelHelper::ShowGameReward(RewardType::Coins, counter ? counter->Coins() : nullptr, from, false);
  AudioHelper::S().PlaySoundShoot("add_coins");
  co_await Kivra::Seconds(0.8f);
  if (counter) counter->PlayAddCoinsAnim();
  // The 0.5 s count-up ends 0.2 s before the notice, which goes out even if the counter is gone.
  co_await Kivra::Seconds(0.7f);
  UserMgr::S().NotifyUpdateCoins();
}

}  // namespace MainGame
