#pragma once
// The coin counter of the home and game screens, the result views and some
// dialogs: it follows every coin change, and counts up after a coin flight.
#include <functional>

#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace MainGame {

class CoinsView : public Kivra::Component {
  KIVRA_COMPONENT(CoinsView, Kivra::Component, normal, wood, icon1, icon2, coins, coins2, clickable)
 public:
  // The two skins, their coin icons and count texts.
  Kivra::Ref<Kivra::Node> normal;
  Kivra::Ref<Kivra::Node> wood;
  Kivra::Ref<Kivra::Node> icon1;
  Kivra::Ref<Kivra::Node> icon2;
  Kivra::Ref<Kivra::Text> coins;
  Kivra::Ref<Kivra::Text> coins2;
  bool clickable = true;
  // Set by the screen that holds the counter.
  std::function<void()> OnCoinsViewClick;

  // The visible skin's coin icon: where coin flights land.
  Kivra::Node* Coins() const { return _wood ? icon2.Get() : icon1.Get(); }
  int shown() const { return _coins; }
  void UpdateCoins();
  // Counts from the shown balance up to the current one over 0.5 s.
  void PlayAddCoinsAnim();
  // Coins fly from `from` to the counter, which then counts up; the balance's
  // listeners hear of the change at the end.
  static Kivra::Task<> FlyCoinsIn(Kivra::Ref<CoinsView> counter, Kivra::Vec3 from);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleEvent(int id, const ZorvFramework::EventParams& args);
  void Show(int value);

  Kivra::Ref<Kivra::Button> _button;
  int _coins = 0;
  bool _wood = false;
};

}  // namespace MainGame
