#pragma once
// Bubble-style tween recipes: a pop, a squash-and-stretch wobble, an elastic
// pulse and a breath; and one running tween per object and name.
#include <string>
#include <unordered_map>

#include "Engine/Scene/Node.h"
#include "Engine/Tween/Tween.h"

namespace ZorvFramework {

class BubbleAnim {
 public:
  struct SCValue {
    float value = 0;
  };
  // A scale that follows two values: the wobble's phase and its progress.
  class SCScaleWrap {
   public:
    explicit SCScaleWrap(Kivra::Node* target);
    float schedule() const { return m_Schedule; }
    void SetSchedule(float p);  // moves the scale
    SCValue m_T, m_R;

   private:
    Kivra::Ref<Kivra::Node> m_Transfrom;
    Kivra::Vec3 m_DefaultScale;
    float m_Schedule = 0;
  };

  static Kivra::Tween PlayPopAction(Kivra::Node* t, float duration);
  static Kivra::Sequence PlayBubbleAction(Kivra::Node* t, float duration, float circle, int loop);
  static Kivra::Sequence PlayBubbleAction2(Kivra::Node* t, float duration, float delay, int loop);
  static Kivra::Sequence PlayBreathEffect(Kivra::Node* t, float duration, int loop);
  // Stores `tween` under obj and name, ending (or completing) the one stored
  // there before.
  static void playTweenToTarget(const Kivra::Object* obj, const Kivra::Tween& tween, const std::string& name,
                                bool complate);
  static size_t storedCount() { return AllTweens().size(); }

 private:
  static std::unordered_map<std::string, Kivra::Tween>& AllTweens();
};

}  // namespace ZorvFramework
