#pragma once
// A 2D skeleton as data: bones, slots in drawing order, skins of region
// attachments (pictures from an atlas, by sprite name), named events and
// animations. Shared by every instance; its JSON form is in docs/animation.md.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Value.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Tween/Curve.h"

namespace Kivra {

struct BoneData {
  std::string name;
  int parent = -1;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  // The parent is stored by name and found by hand.
  KIVRA_FIELDS(BoneData, name, x, y, rotation, scaleX, scaleY)
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::string attachment;  // shown in the setup pose; empty for none
  Color color;
};

// A picture placed relative to its slot's bone.
struct RegionAttachment {
  std::string name;
  std::string region;  // sprite name
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  float width = 0, height = 0;  // 0: the sprite's own size
  Color color;
  mutable Sprite sprite;  // found when a skeleton showing its skin is built
  mutable bool looked = false;
};

struct SkeletonSkin {
  std::string name;
  std::map<std::pair<int, std::string>, RegionAttachment, std::less<>> attachments;  // by slot and name
  const RegionAttachment* Find(int slot, std::string_view name) const;
};

struct SkeletonEventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  // The values, stored as "int", "float" and "string"; the name is the key.
  static const FieldTable& KivraFields();
};

struct SkeletonEvent {
  const SkeletonEventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string_view name() const { return data ? std::string_view(data->name) : std::string_view(); }
  // "time", and "int", "float" and "string" over the event's own values.
  static const FieldTable& KivraFields();
};

struct SkeletonAnimation {
  enum class BoneProperty { Rotate, X, Y, ScaleX, ScaleY };
  struct BoneTimeline {
    int bone;
    BoneProperty property;
    Curve curve;  // rotation and moves add to the setup pose, scales multiply it
  };
  struct AttachmentTimeline {
    int slot;
    std::vector<std::pair<float, std::string>> keys;  // empty name: nothing shown
  };
  struct ColorTimeline {
    int slot;
    Curve r, g, b, a;
  };
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<AttachmentTimeline> attachments;
  std::vector<ColorTimeline> colors;
  std::vector<SkeletonEvent> events;  // by time

  // When the named event happens, if it does.
  std::optional<float> EventTime(std::string_view eventName) const;
};

class SkeletonData final : public Object {
 public:
  std::string name;
  std::vector<BoneData> bones;  // parents before children
  std::vector<SlotData> slots;  // drawing order
  std::vector<SkeletonSkin> skins;
  std::vector<SkeletonEventData> events;
  std::vector<SkeletonAnimation> animations;
  std::map<std::pair<std::string, std::string>, float, std::less<>> mixes;  // from, to -> seconds
  float defaultMix = 0;

  int FindBone(std::string_view n) const;
  int FindSlot(std::string_view n) const;
  const SkeletonSkin* FindSkin(std::string_view n) const;
  const SkeletonAnimation* FindAnimation(std::string_view n) const;
  const SkeletonEventData* FindEvent(std::string_view n) const;
  const SkeletonSkin* defaultSkin() const { return FindSkin("default"); }

  static Own<SkeletonData> FromValue(const Value& v, std::string* error = nullptr, std::string name = {});
  static Own<SkeletonData> FromJson(std::string_view text, std::string* error = nullptr, std::string name = {});
};

}  // namespace Kivra
