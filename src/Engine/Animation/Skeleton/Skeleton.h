#pragma once
// One posed instance of a SkeletonData: bones with local and world
// transforms, slots with their attachment and colour, a skin.
#include <string_view>
#include <vector>

#include "Engine/Animation/Skeleton/SkeletonData.h"

namespace Kivra {

struct Bone {
  const BoneData* data = nullptr;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // World transform in skeleton space: [a b; c d] and the origin.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
  Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  float WorldRotation() const;
};

struct Slot {
  const SlotData* data = nullptr;
  const RegionAttachment* attachment = nullptr;
  Color color;
  Sprite replacement;  // drawn in the attachment's place when set
};

class Skeleton {
 public:
  explicit Skeleton(Own<SkeletonData> data);
  const SkeletonData& data() const { return *data_; }
  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  Color color;

  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  void UpdateWorldTransform();
  // Attachments of the slots in the setup pose come from the new skin where
  // it has them. False when there is no such skin.
  bool SetSkin(std::string_view name);
  const SkeletonSkin* skin() const { return skin_; }
  // The attachment of that name for a slot: the skin's, else the default skin's.
  const RegionAttachment* GetAttachment(int slot, std::string_view name) const;
  bool SetAttachment(std::string_view slot, std::string_view attachment);
  Bone* FindBone(std::string_view name);
  Slot* FindSlot(std::string_view name);

 private:
  Own<SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  const SkeletonSkin* skin_ = nullptr;
};

}  // namespace Kivra
