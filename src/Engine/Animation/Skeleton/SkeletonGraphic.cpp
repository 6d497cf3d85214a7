/*
 * Draws a skeleton as a UI mesh. While enabled it is registered with AnimationSystem, and
 * AnimationUpdate advances the tracks, poses the skeleton, updates the world matrices and calls
 * Posed, which asks for a new mesh if something changed; OnPopulateMesh then makes a quad for each
 * visible slot. The skeleton and its state are built on first use and again when skeletonData
 * points elsewhere, so methods here reach them through skeleton(). BoneFollower uses the same bone
 * queries to keep a node on a bone.
 */
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"

#include <cmath>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/LayoutController.h"

namespace Kivra {

KIVRA_REGISTER_COMPONENT(SkeletonGraphic)
KIVRA_REGISTER_COMPONENT(BoneFollower)

namespace {
// The mark is set even when no sprite is found, so a missing picture is searched for once and not
// on every draw. It sits in the shared data, so all instances benefit from one search.
const Sprite& PictureOf(const RegionAttachment& att) {
  if (!att.looked) {
    att.looked = true;
    att.sprite = FindRegionSprite(att.region);
  }
  return att.sprite;
}

// Finds a skin's pictures when the skeleton is built, not when first drawn:
// a skeleton made with its screen but shown later (a hint) then loads
// nothing in the frame it appears.
void FindPictures(const SkeletonSkin* skin) {
  if (!skin) return;
  for (const auto& [key, att] : skin->attachments) PictureOf(att);
}
}  // namespace

SkeletonGraphic::SkeletonGraphic() { raycastTarget = false; }

// Compares pointers only: another data object causes a rebuild, an edit inside the same one does
// not.
void SkeletonGraphic::Ensure() {
  if (built_ != skeletonData.Get()) Initialize();
}

Skeleton* SkeletonGraphic::skeleton() {
  Ensure();
  return skeleton_.get();
}

AnimationState* SkeletonGraphic::state() {
  Ensure();
  return state_.get();
}

void SkeletonGraphic::Initialize() {
  // Recorded before anything else, and for null data too, so Ensure does not build again on each
  // call.
  built_ = skeletonData.Get();
  // A listener called from state_->Update can lead here. The state is then still running, so it is
  // parked in retired_ until AnimationUpdate is done with it; freeing it now would pull it from
  // under its own call.
  if (updating_)
    retired_ = std::move(state_);
  else
    state_.reset();
  skeleton_.reset();
  if (!skeletonData) {
    SetVerticesDirty();
    return;
  }
  skeleton_ = std::make_unique<Skeleton>(skeletonData);
  state_ = std::make_unique<AnimationState>(skeletonData.Get());
  if (!initialSkinName.empty() && !skeleton_->SetSkin(initialSkinName))
    Log::Errorf("skeleton \"{}\": no skin \"{}\"", skeletonData->name, initialSkinName);
  if (!startingAnimation.empty()) {
    state_->SetAnimation(0, startingAnimation, startingLoop);
    state_->Apply(*skeleton_);
  }
  FindPictures(skeletonData->defaultSkin());
  FindPictures(skeleton_->skin());
  // A quad a slot at most, so the first frame that shows it grows nothing.
  const size_t slots = skeleton_->slots().size();
  // Ten slots reserve 40 vertices, 60 indices and 10 parts.
  ReserveMesh(4 * slots, 6 * slots, slots);
  skeleton_->UpdateWorldTransform();
  Posed();
}

bool SkeletonGraphic::SetSkin(std::string_view name) {
  Skeleton* s = skeleton();
  if (!s) return false;
  if (!s->SetSkin(name)) {
    Log::Errorf("skeleton \"{}\": no skin \"{}\"", skeletonData->name, name);
    return false;
  }
  FindPictures(s->skin());
  Posed();
  return true;
}

bool SkeletonGraphic::SetSlotSprite(std::string_view slot, Sprite sprite) {
  Skeleton* s = skeleton();
  Slot* sl = s ? s->FindSlot(slot) : nullptr;
  if (!sl) {
    Log::Errorf("skeleton on \"{}\": no slot \"{}\"", name(), slot);
    return false;
  }
  // An empty sprite brings the attachment's own picture back.
  sl->replacement = std::move(sprite);
  Posed();
  return true;
}

void SkeletonGraphic::SetToSetupPose() {
  if (Skeleton* s = skeleton()) {
    s->SetToSetupPose();
    s->UpdateWorldTransform();
    Posed();
  }
}

bool SkeletonGraphic::PoseAt(std::string_view animation, float time) {
  Skeleton* s = skeleton();
  if (!s) return false;
  const SkeletonAnimation* a = skeletonData->FindAnimation(animation);
  if (!a) {
    Log::Errorf("skeleton \"{}\": no animation \"{}\"", skeletonData->name, animation);
    return false;
  }
  // A track still playing would pose over this on the next update. The setup pose comes first so
  // that nothing from an earlier animation stays on bones this one has no keys for.
  state_->ClearTracks();
  s->SetToSetupPose();
  AnimationState::ApplyAnimation(*a, *s, time, false, 1);
  s->UpdateWorldTransform();
  Posed();
  return true;
}

std::optional<Vec3> SkeletonGraphic::BoneWorldPosition(std::string_view bone) {
  Skeleton* s = skeleton();
  Bone* b = s ? s->FindBone(bone) : nullptr;
  if (!b) return std::nullopt;
  // Bone positions are in skeleton units, so they take the same scale as the mesh before the
  // node's transform.
  return node()->TransformPoint(Vec3(b->worldX * scale, b->worldY * scale, 0));
}

float SkeletonGraphic::BoneWorldRotation(std::string_view bone) {
  Skeleton* s = skeleton();
  Bone* b = s ? s->FindBone(bone) : nullptr;
  if (!b) return 0;
  // The node's turn is read from its quaternion: at 90 degrees about z, z and w are equal, atan2
  // gives 45 and doubling gives 90. This holds for a turn about z alone.
  return b->WorldRotation() + glm::degrees(2 * std::atan2(node()->rotation().z, node()->rotation().w));
}

void SkeletonGraphic::OnEnable() { AnimationSystem::Get().Add(this, this); }
void SkeletonGraphic::OnDisable() { AnimationSystem::Get().Remove(this); }

void SkeletonGraphic::AnimationUpdate(float dt, float unscaledDt) {
  if (freeze || !skeleton()) return;
  Ref<SkeletonGraphic> self(this);
  updating_ = true;
  state_->Update((unscaledTime ? unscaledDt : dt) * timeScale);  // listeners may run here
  updating_ = false;
  retired_.reset();
  if (!self || !skeleton_ || !state_) return;
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  Posed();
}

// Only a pose that changed makes the triangles again.
void SkeletonGraphic::Posed() {
  // Hashes the pose after the world matrices are updated; called earlier, it would see the old
  // ones. If OnPopulateMesh comes to read another value of the pose, add it here, or a change in
  // that value alone will not redraw.
  LayoutHasher h;
  if (skeleton_) {
    for (auto& b : skeleton_->bones()) {
      h.Add(Vec2(b.a, b.b));
      h.Add(Vec2(b.c, b.d));
      h.Add(Vec2(b.worldX, b.worldY));
    }
    for (auto& s : skeleton_->slots()) {
      h.Add(uint64_t(reinterpret_cast<uintptr_t>(s.attachment)));
      h.Add(Vec2(s.color.r, s.color.g));
      h.Add(Vec2(s.color.b, s.color.a));
      h.Add(uint64_t(reinterpret_cast<uintptr_t>(s.replacement.texture.Get())));
      h.Add(s.replacement.uvMin);
      h.Add(s.replacement.uvMax);
    }
    h.Add(Vec2(skeleton_->color.r, skeleton_->color.g));
    h.Add(Vec2(skeleton_->color.b, skeleton_->color.a));
  }
  if (h.h != poseHash_) {
    poseHash_ = h.h;
    SetVerticesDirty();
  }
}

void SkeletonGraphic::HashGeometry(LayoutHasher& h) const { h.Add(scale); }

void SkeletonGraphic::OnPopulateMesh(VertexHelper& vh) {
  if (!skeleton_) return;
  const Color tint = color * skeleton_->color;
  // A quad a slot at most (reserved when the skeleton was built).
  const size_t slots = skeleton_->slots().size();
  vh.vertices.reserve(vh.vertices.size() + 4 * slots);
  vh.indices.reserve(vh.indices.size() + 6 * slots);
  // Slots are drawn in the data's order, so later ones cover earlier ones.
  for (auto& slot : skeleton_->slots()) {
    const RegionAttachment* att = slot.attachment;
    // The attachment gives the place and size, so a slot without one draws nothing, even with a
    // replacement set.
    if (!att) continue;
    const Sprite& sprite = slot.replacement ? slot.replacement : PictureOf(*att);
    if (!sprite) continue;
    const float w = att->width > 0 ? att->width : sprite.size.x;
    const float h = att->height > 0 ? att->height : sprite.size.y;
    const Bone& bone = skeleton_->bones()[size_t(slot.data->bone)];
    const float r = glm::radians(att->rotation);
    const float cs = std::cos(r), sn = std::sin(r);
    const Color c = tint * slot.color * att->color;
    vh.BeginPart(sprite.texture.Get(), material);
    static constexpr Vec2 kCorner[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const uint32_t first = uint32_t(vh.vertices.size());
    for (const Vec2& k : kCorner) {
      // Corners are centred on the attachment's origin: a width of 100 runs from -50 to 50. Then
      // come its scale, rotation and offset, the bone's matrix and last the graphic's scale;
      // another order would shift or skew the picture.
      const Vec2 p((k.x - 0.5f) * w * att->scaleX, (k.y - 0.5f) * h * att->scaleY);
      const Vec2 inBone(cs * p.x - sn * p.y + att->x, sn * p.x + cs * p.y + att->y);
      const Vec2 world = bone.LocalToWorld(inBone) * scale;
      vh.AddVert({world.x, world.y, 0}, c, sprite.UvAt(k));
    }
    // Both triangles share the diagonal from corner 0 to corner 2.
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
  }
}

// With no graphic, no bone name or an unknown bone the node stays where it was.
void BoneFollower::LateUpdate() {
  SkeletonGraphic* g = skeletonGraphic.Get();
  if (!g || boneName.empty()) return;
  auto at = g->BoneWorldPosition(boneName);
  if (!at) return;
  const Vec3 here = node()->position();
  // Only x and y follow the bone; the node keeps its own depth.
  node()->SetPosition({at->x, at->y, here.z});
  if (followRotation) node()->SetRotation(glm::angleAxis(glm::radians(g->BoneWorldRotation(boneName)), Vec3(0, 0, 1)));
}

}  // namespace Kivra
