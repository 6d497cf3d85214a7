#pragma once
// The headers above the board that name the level: the plain one, the cake
// event's with its cake counter, and the dragon level's (a kind of level the
// game never starts).
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Component.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Framework/UIModule/MyText.h"

namespace MainGame {

// A header without fields; none derives from it.
class BaseLevel : public Kivra::Component {
  KIVRA_COMPONENT(BaseLevel, Kivra::Component)
};

class NormalLevel : public Kivra::Component {
  KIVRA_COMPONENT(NormalLevel, Kivra::Component, levelObj, level, background, fire, hard, exHard, hardFire, exHardFire)
 public:
  Kivra::Ref<Kivra::Node> levelObj;
  Kivra::Ref<ZorvFramework::MyMeshText> level;
  Kivra::Ref<Kivra::UIImage> background;
  Kivra::Ref<Kivra::UIImage> fire;
  Kivra::Sprite hard, exHard, hardFire, exHardFire;

  void InitView(int lv, bool levelPuzzle);

 protected:
  // The badge of the difficulty class; true when one shows.
  bool ShowBadge();
};

class CakeLevel : public NormalLevel {
  KIVRA_COMPONENT(CakeLevel, NormalLevel, count, cake)
 public:
  Kivra::Ref<ZorvFramework::MyMeshText> count;
  Kivra::Ref<Kivra::Node> cake;

  void InitView(int lv, bool levelPuzzle);
  // Top right beside the key bar, else top centre.
  void UpdatePosition(bool levelPuzzle);
  void UpdateCakeNumber();
};

class DragonLevel : public Kivra::Component {
  KIVRA_COMPONENT(DragonLevel, Kivra::Component, Dragon_Board, Dragon_Img)
 public:
  Kivra::Ref<Kivra::Node> Dragon_Board;
  Kivra::Ref<Kivra::UIImage> Dragon_Img;
  void InitView(int lv, bool levelPuzzle);
};

}  // namespace MainGame
