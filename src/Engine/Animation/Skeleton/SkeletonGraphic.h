#pragma once
// A skeleton drawn as UI: a graphic whose triangles are its slots' pictures,
// posed every animation phase by its tracks. The skeleton's origin sits at
// the node's pivot, one skeleton unit to a canvas unit times `scale`.
//
//   skel->state()->SetAnimation(0, "good", false);
//   skel->state()->complete.Add(this, [this](TrackEntry*) { Hide(); });
//   skel->SetSlotSprite("icon_cup", trophy);
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/AnimationSystem.h"
#include "Engine/Animation/Skeleton/AnimationState.h"
#include "Engine/Animation/Skeleton/Skeleton.h"
#include "Engine/Core/Fields.h"
#include "Engine/UI/Graphics/Graphic.h"

namespace Kivra {

class SkeletonGraphic final : public Graphic, public Animated {
  KIVRA_COMPONENT(SkeletonGraphic, Graphic, skeletonData, initialSkinName, startingAnimation, startingLoop, timeScale,
                  scale, unscaledTime, freeze)
 public:
  SkeletonGraphic();

  Own<SkeletonData> skeletonData;
  std::string initialSkinName;
  std::string startingAnimation;  // set on track 0 when built
  bool startingLoop = false;
  float timeScale = 1;
  float scale = 1;
  bool unscaledTime = false;
  bool freeze = false;  // holds the pose; tracks do not advance

  // Built on first use from skeletonData; null without data.
  Skeleton* skeleton();
  AnimationState* state();
  // Builds the skeleton and its tracks again (also after the data changed);
  // listeners of the old tracks go with them.
  void Initialize();
  bool SetSkin(std::string_view name);
  // Shows a sprite in a slot's place, in the box of the attachment it
  // replaces; false, logged, when there is no such slot.
  bool SetSlotSprite(std::string_view slot, Sprite sprite);
  void SetToSetupPose();
  // Clears the tracks and poses one animation at a time at full weight.
  bool PoseAt(std::string_view animation, float time = 0);
  // A bone's origin in world space.
  std::optional<Vec3> BoneWorldPosition(std::string_view bone);
  float BoneWorldRotation(std::string_view bone);

  void OnEnable() override;
  void OnDisable() override;
  void AnimationUpdate(float dt, float unscaledDt) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;
  void HashGeometry(LayoutHasher& h) const override;

 private:
  void Ensure();
  void Posed();
  const SkeletonData* built_ = nullptr;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::unique_ptr<AnimationState> retired_;  // replaced by a listener while it ran
  bool updating_ = false;
  uint64_t poseHash_ = 0;
};

// Keeps its node on a bone of a skeleton graphic, after the animation phase.
class BoneFollower final : public Component {
  KIVRA_COMPONENT(BoneFollower, Component, skeletonGraphic, boneName, followRotation)
 public:
  Ref<SkeletonGraphic> skeletonGraphic;
  std::string boneName;
  bool followRotation = false;
  void LateUpdate() override;
};

}  // namespace Kivra
