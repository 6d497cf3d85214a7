#pragma once
// Flip-book and spin: SpriteAnim shows a list of sprites in turn on a
// repeating timer of game time; RotateForever spins its target endlessly.
// This engine draws sprites through UI images, so an image is the target.
#include <string>
#include <vector>

#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/Tween/Tween.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"

namespace ZorvFramework {

class SpriteAnim final : public Kivra::Component {
  KIVRA_COMPONENT(SpriteAnim, Kivra::Component, m_TargetImage, m_SpritesNames, m_Duration)
 public:
  Kivra::Ref<Kivra::UIImage> m_TargetImage;
  std::vector<std::string> m_SpritesNames;
  float m_Duration = 1;

  // The target, taken from the node on first use.
  Kivra::UIImage* targetImage();
  const std::vector<std::string>& spriteNames() const { return m_SpritesNames; }
  void SetSpriteNames(std::vector<std::string> names);
  void UpdateSprites();
  void OnTimeReach(int count);
  void CleanPreRes();
  void Start() override;
  void OnDestroy() override;

  int currentIndex() const { return m_CurrentIndex; }
  int timerId() const { return m_TimerID; }
  size_t frameCount() const { return m_SpritesArray.size(); }

 private:
  std::vector<Kivra::Sprite> m_SpritesArray;
  int32_t m_TimerID = 0;
  int32_t m_CurrentIndex = 0;
  Kivra::Own<ResLoader> m_ResLoader;
  bool m_Started = false;
};

class RotateForever final : public Kivra::Component {
  KIVRA_COMPONENT(RotateForever, Kivra::Component, m_Target, m_Duration, clockwise, y_Axis)
 public:
  Kivra::Ref<Kivra::Node> m_Target;
  float m_Duration = 5;
  bool clockwise = true;
  bool y_Axis = false;

  void OnEnable() override;
  void StartAnim(Kivra::Node* t);
  const Kivra::Tween& tweener() const { return m_Tweener; }

 private:
  Kivra::Tween m_Tweener;
};

}  // namespace ZorvFramework
