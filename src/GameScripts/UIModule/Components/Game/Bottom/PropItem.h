/*
 * Holds the scene parts and the few values behind a prop button that a bar such as NormalBottom
 * drives. The owner calls Init once the parts are bound, then UpdateState whenever unlocking,
 * counts or coins change, because nothing here watches those values. The animations are separate
 * from the payment badge and leave it as it is.
 */
#pragma once
// One prop button: how its next use is paid (locked, free, owned, coins or an
// advertisement), and its hint and use animations.
#include <string>

#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

class PropItem : public Kivra::Component {
  KIVRA_COMPONENT(PropItem, Kivra::Component, canvas, button, content, icon, m_Image, ads, coins, coinsText, count,
                  countText, free, locked, NewSkeleton, shadow, baseWidth)
 public:
  Kivra::Ref<Kivra::CanvasGroup> canvas;
  Kivra::Ref<MyButton> button;
  Kivra::Ref<Kivra::UIImage> content;
  Kivra::Ref<Kivra::UIImage> icon;
  Kivra::Ref<Kivra::UIImage> m_Image;
  // `ads`, `coins`, `count`, `free` and `locked` are the five exclusive badges: UpdateState leaves
  // one of them showing.
  Kivra::Ref<Kivra::Node> ads;
  Kivra::Ref<Kivra::Node> coins;
  Kivra::Ref<ZorvFramework::MyMeshText> coinsText;
  Kivra::Ref<Kivra::RectTransform> count;
  Kivra::Ref<ZorvFramework::MyMeshText> countText;
  Kivra::Ref<Kivra::Node> free;
  Kivra::Ref<Kivra::Node> locked;
  Kivra::Ref<Kivra::SkeletonGraphic> NewSkeleton;
  // Shown while the button is disabled, along with half opacity on `canvas`.
  Kivra::Ref<Kivra::Node> shadow;
  // The count badge's width for counts below 100.
  float baseWidth = 54;

  void Init(int price, std::string hintAnim, std::string useAnim);
  void UpdateState(bool enable);
  // Does the whole update. The one-argument overload sets just the enabled look and leaves the
  // badge alone.
  void UpdateState(bool unlocked, bool enable, bool isFree, int cnt);
  void ShowHintAnim();
  void PlayUseAnim();
  void HideAnim();
  void ShowUnlockedMode();
  void ShowFreeMode();
  void ShowCountMode(int cnt);
  void ShowCoinsMode();
  void ShowAdsMode();

  int Price() const { return _price; }
  void Start() override;

 private:
  void Only(Kivra::Node* shown);
  void Play(const std::string& name);

  // Compared with the player's coins to choose between the price and the advertisement; it is 0
  // until Init.
  int _price = 0;
  std::string _hintName, _useName;
};

}  // namespace MainGame
