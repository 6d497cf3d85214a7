#pragma once
// The coin flight: a burst of coins round the start, then one after another
// they fly on curved paths to the target, each landing with a sparkle and a
// clink. The callback runs once, a second after the last coin set off.
#include <functional>
#include <string>
#include <vector>

#include "Engine/Async/Task.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Canvas/Canvas.h"
#include "Engine/UI/Graphics/Image.h"

namespace MainGame {

class AddCoinsAnim : public Kivra::Component {
  KIVRA_COMPONENT(AddCoinsAnim, Kivra::Component, flyFinishEffect, coins, radiusMin, radiusMax, single, canvas)
 public:
  // One landing effect per coin, in the order of `coins`.
  std::vector<Kivra::Ref<Kivra::Node>> flyFinishEffect;
  std::vector<Kivra::Ref<Kivra::UIImage>> coins;
  float radiusMin = 80;
  float radiusMax = 140;
  // Keep the object after the flight.
  bool single = false;
  Kivra::Ref<Kivra::Canvas> canvas;

  // `end` is a world position.
  void PlayAddCoinsAnim(Kivra::Vec3 end, std::function<void()> callback, std::string layerName);
  // Builds `flight` under `parent` at world position `from` and flies it, on
  // the dialog layer, to `to`; it is gone once it lands. Null when it does not build.
  static Kivra::Node* Launch(const Kivra::Template& flight, Kivra::Node* parent, Kivra::Vec3 from, Kivra::Vec3 to);

 private:
  Kivra::Routine Fly();

  Kivra::Vec3 m_Start{};
  Kivra::Vec3 m_End{};
  std::function<void()> m_Action;
};

// The prop-gain effect: its clip does the work.
class AddProp : public Kivra::Component {
  KIVRA_COMPONENT(AddProp, Kivra::Component, image, animator)
 public:
  Kivra::Ref<Kivra::UIImage> image;
  Kivra::Ref<Kivra::Component> animator;
  void PlayAddPropAnim(const Kivra::Sprite& sprite);
};

}  // namespace MainGame
