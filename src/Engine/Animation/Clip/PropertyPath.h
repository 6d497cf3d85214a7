#pragma once
// One number of a node or of one of its components, named as clips name it:
//
//   localPosition.x  localScale.y  localEulerAngles.z  active
//   CanvasGroup.alpha  RectTransform.anchoredPosition.y  Image.color.a  Image.enabled
//
// A component property is its class's registered name, then a field of its
// field table, then for a vector or colour the channel (x y z w, or r g b a).
// Binding finds the member once; setting it afterwards is a plain store.
#include <string>
#include <string_view>

#include "Engine/Core/Object.h"

namespace Kivra {

class Node;
class Component;

class PropertyPath {
 public:
  // Binds to `property` of `node`; false, with the reason, when it has none.
  bool Bind(Node* node, std::string_view property, std::string* error = nullptr);
  void Unbind();
  // Bound and its object still alive.
  bool IsBound() const { return kind_ != Kind::None && owner_.IsAlive(); }
  float Get() const;
  void Set(float value) const;

  // How many bindings from `from` on (at most three, of `left`) are channels
  // of one rectangle's local position in a row; 1 for any other binding.
  static size_t PositionRun(const PropertyPath* from, size_t left);
  // Sets such a run, as Set on each in turn would, settling the rectangle's
  // parents once for the run instead of three times a channel.
  static void SetPositionRun(const PropertyPath* run, const float* values, size_t count);

  // Resolves `path` below `root` ("" or "." is the root itself) and binds.
  bool Bind(Node* root, std::string_view path, std::string_view property, std::string* error = nullptr);

 private:
  enum class Kind : uint8_t { None, LocalPosition, LocalScale, LocalEuler, Active, Enabled, Float, Double, Int, Bool };
  Kind kind_ = Kind::None;
  int channel_ = 0;
  Ref<Object> owner_;
  Node* node_ = nullptr;
  Component* component_ = nullptr;
  void* address_ = nullptr;
};

}  // namespace Kivra
