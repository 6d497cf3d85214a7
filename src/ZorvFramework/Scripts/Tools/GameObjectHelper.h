#pragma once
// Finding and building node paths from the scene level.
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"
#include "Engine/Scene/Node.h"

namespace ZorvFramework {

class GameObjectHelper {
 public:
  // Null for an empty path. Otherwise resolved from the scene level whatever
  // `root` is; missing pieces are built when `build` is set, a built first
  // piece kept across scene loads when `dontDestroy` is set.
  static Kivra::Node* FindGameObject(Kivra::Node* root, std::string_view path, bool build, bool dontDestroy);
  static Kivra::Node* FindGameObject(Kivra::Node* root, const std::vector<std::string_view>& subPath, size_t index,
                                     bool build, bool dontDestroy);
  static Kivra::Vec3 LocalPostion(const Kivra::Node* root) { return root->localPosition(); }
  static Kivra::Vec3 LocalEulerAngles(const Kivra::Node* root) { return root->localEulerAngles(); }
  static Kivra::Vec3 LocalScale(const Kivra::Node* root) { return root->localScale(); }
  // World position kept, then local position 0 and scale 1; rotation kept.
  static void SetParent(Kivra::Node* root, Kivra::Node* parent);
};

}  // namespace ZorvFramework
