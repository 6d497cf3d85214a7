/*
 * Turns a shared SkeletonData into one posed instance: bones take local values, which are folded
 * into world matrices, and slots point at attachments found in skins. Changed local values reach
 * the world matrices only through UpdateWorldTransform, so pose first and update last. Name
 * lookups for attachments go through GetAttachment, which tries the chosen skin before the default
 * one.
 */
#include "Engine/Animation/Skeleton/Skeleton.h"

#include <cmath>

namespace Kivra {

float Bone::WorldRotation() const { return glm::degrees(std::atan2(c, a)); }

// Bones and slots hold raw pointers into the data's vectors. data_ keeps them alive, but those
// vectors must not grow while a skeleton uses them.
Skeleton::Skeleton(Own<SkeletonData> data) : data_(std::move(data)) {
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
  SetToSetupPose();
  UpdateWorldTransform();
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& b : bones_) {
    b.x = b.data->x;
    b.y = b.data->y;
    b.rotation = b.data->rotation;
    b.scaleX = b.data->scaleX;
    b.scaleY = b.data->scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.color = s.data->color;
    s.attachment = s.data->attachment.empty() ? nullptr : GetAttachment(int(i), s.data->attachment);
  }
}

// One forward pass is enough because a parent stands before its children, so its world values are
// already new. With a root at the origin turned 90 degrees (a = 0, c = 1), a child at x = 10 lands
// at world (0, 10).
void Skeleton::UpdateWorldTransform() {
  for (auto& b : bones_) {
    const float r = glm::radians(b.rotation);
    const float cs = std::cos(r), sn = std::sin(r);
    const float la = cs * b.scaleX, lb = -sn * b.scaleY, lc = sn * b.scaleX, ld = cs * b.scaleY;
    if (b.data->parent < 0) {
      b.a = la;
      b.b = lb;
      b.c = lc;
      b.d = ld;
      b.worldX = b.x;
      b.worldY = b.y;
      continue;
    }
    const Bone& p = bones_[size_t(b.data->parent)];
    b.a = p.a * la + p.b * lc;
    b.b = p.a * lb + p.b * ld;
    b.c = p.c * la + p.d * lc;
    b.d = p.c * lb + p.d * ld;
    b.worldX = p.a * b.x + p.b * b.y + p.worldX;
    b.worldY = p.c * b.x + p.d * b.y + p.worldY;
  }
}

const RegionAttachment* Skeleton::GetAttachment(int slot, std::string_view name) const {
  if (skin_)
    if (auto* a = skin_->Find(slot, name)) return a;
  if (auto* def = data_->defaultSkin()) return def->Find(slot, name);
  return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
  const SkeletonSkin* s = data_->FindSkin(name);
  if (!s) return false;
  skin_ = s;
  // What shows now is looked up again in the new skin.
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    // A slot showing nothing is looked up by its setup name, so changing skin can make it show
    // again. When neither skin has the name, the slot keeps what it had.
    const std::string& want = slot.attachment ? slot.attachment->name : slot.data->attachment;
    if (!want.empty())
      if (auto* a = GetAttachment(int(i), want)) slot.attachment = a;
  }
  return true;
}

bool Skeleton::SetAttachment(std::string_view slot, std::string_view attachment) {
  const int i = data_->FindSlot(slot);
  if (i < 0) return false;
  if (attachment.empty()) {
    slots_[size_t(i)].attachment = nullptr;
    return true;
  }
  const RegionAttachment* a = GetAttachment(i, attachment);
  if (!a) return false;
  slots_[size_t(i)].attachment = a;
  return true;
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int i = data_->FindBone(name);
  return i < 0 ? nullptr : &bones_[size_t(i)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int i = data_->FindSlot(name);
  return i < 0 ? nullptr : &slots_[size_t(i)];
}

}  // namespace Kivra
