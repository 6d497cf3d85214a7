/*
 * Resolves a textual property such as localPosition.x to a typed target once, so that Get and Set
 * can read or write it as a float without parsing it again. Bind tries the node's own properties
 * first and then a field of a component found by class name. The kind it stores decides which of
 * node_, component_, address_ and channel_ the later calls use. PositionRun and SetPositionRun let
 * a clip write several position channels of a RectTransform in one call.
 */
#include "Engine/Animation/Clip/PropertyPath.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Math.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"

namespace Kivra {

namespace {
// The channel a suffix names: -1 for none, -2 for one that is not a channel.
int ChannelOf(std::string_view suffix) {
  if (suffix.empty()) return -1;
  if (suffix == "x" || suffix == "r") return 0;
  if (suffix == "y" || suffix == "g") return 1;
  if (suffix == "z" || suffix == "b") return 2;
  if (suffix == "w" || suffix == "a") return 3;
  return -2;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}
}  // namespace

void PropertyPath::Unbind() { *this = PropertyPath(); }

bool PropertyPath::Bind(Node* root, std::string_view path, std::string_view property, std::string* error) {
  // Cleared before anything can fail, so a failed rebind leaves no trace of the old target.
  Unbind();
  if (!root) return Fail(error, "no node");
  Node* node = path.empty() || path == "." ? root : root->Find(path);
  if (!node) return Fail(error, "no node at \"" + std::string(path) + "\"");
  return Bind(node, property, error);
}

bool PropertyPath::Bind(Node* node, std::string_view property, std::string* error) {
  Unbind();
  if (!node) return Fail(error, "no node");
  // "Lamp.tint.g" splits into class Lamp, field tint and channel 1; "active" has no dot, so `rest`
  // is empty.
  const size_t dot = property.find('.');
  const std::string_view head = property.substr(0, dot);
  const std::string_view rest = dot == std::string_view::npos ? std::string_view() : property.substr(dot + 1);

  // The node's own transform and activation.
  Kind nodeKind = Kind::None;
  if (head == "localPosition") nodeKind = Kind::LocalPosition;
  if (head == "localScale") nodeKind = Kind::LocalScale;
  if (head == "localEulerAngles") nodeKind = Kind::LocalEuler;
  if (head == "active") nodeKind = Kind::Active;
  if (nodeKind != Kind::None) {
    const int ch = ChannelOf(rest);
    // "active" takes no suffix, while the transform kinds need channel 0 to 2; "w" and "a" give 3
    // and are refused.
    if (nodeKind == Kind::Active ? !rest.empty() : (ch < 0 || ch > 2))
      return Fail(error, "\"" + std::string(property) + "\" needs one channel of x, y or z");
    kind_ = nodeKind;
    channel_ = ch < 0 ? 0 : ch;
    node_ = node;
    owner_ = Ref<Object>(node);
    return true;
  }

  const ComponentType* type = FindComponentType(head);
  if (!type) return Fail(error, "no component class \"" + std::string(head) + "\"");
  Component* c = node->GetComponent(*type);
  if (!c) return Fail(error, "node \"" + node->name() + "\" has no " + std::string(head));
  const size_t dot2 = rest.find('.');
  const std::string_view field = rest.substr(0, dot2);
  const int ch = ChannelOf(dot2 == std::string_view::npos ? std::string_view() : rest.substr(dot2 + 1));
  if (ch == -2) return Fail(error, "\"" + std::string(property) + "\": not a channel");
  // Comes before the field table, so that "enabled" goes through SetEnabled rather than a raw
  // write.
  if (field == "enabled") {
    kind_ = Kind::Enabled;
    component_ = c;
    owner_ = Ref<Object>(c);
    return true;
  }
  const FieldTable::Field* f = type->fields ? type->fields->Find(field) : nullptr;
  if (!f || !f->address || !f->type)
    return Fail(error, std::string(head) + " has no field \"" + std::string(field) + "\"");
  void* at = f->address(static_cast<void*>(c));
  const std::type_info& t = *f->type;
  int channels = 0;  // of a vector or a colour
  if (t == typeid(Vec2)) channels = 2;
  if (t == typeid(Vec3)) channels = 3;
  if (t == typeid(Vec4) || t == typeid(Color)) channels = 4;
  if (channels > 0) {
    // A vector or colour must name a channel that it has: Vec2 accepts y (1) but not z (2).
    if (ch < 0 || ch >= channels) return Fail(error, "\"" + std::string(property) + "\" needs a channel");
    kind_ = Kind::Float;
    address_ = static_cast<float*>(at) + ch;  // vectors and colours are plain floats in a row
  } else if (ch >= 0) {
    return Fail(error, "\"" + std::string(property) + "\": a number has no channels");
  } else if (t == typeid(float)) {
    kind_ = Kind::Float;
    address_ = at;
  } else if (t == typeid(double)) {
    kind_ = Kind::Double;
    address_ = at;
  } else if (t == typeid(int32_t)) {
    kind_ = Kind::Int;
    address_ = at;
  } else if (t == typeid(bool)) {
    kind_ = Kind::Bool;
    address_ = at;
  } else {
    return Fail(error, "\"" + std::string(property) + "\" is not a number");
  }
  component_ = c;
  // address_ points inside the component, so the component is the owner to watch, not the node.
  owner_ = Ref<Object>(c);
  return true;
}

float PropertyPath::Get() const {
  if (!IsBound()) return 0;
  switch (kind_) {
    case Kind::LocalPosition:
      return node_->localPosition()[channel_];
    case Kind::LocalScale:
      return node_->localScale()[channel_];
    case Kind::LocalEuler:
      return node_->localEulerAngles()[channel_];
    case Kind::Active:
      return node_->activeSelf() ? 1 : 0;
    case Kind::Enabled:
      return component_->enabled() ? 1 : 0;
    case Kind::Float:
      return *static_cast<const float*>(address_);
    case Kind::Double:
      return float(*static_cast<const double*>(address_));
    // A float holds whole numbers exactly only up to 2^24, so 16777217 reads as 16777216.
    case Kind::Int:
      return float(*static_cast<const int32_t*>(address_));
    case Kind::Bool:
      return *static_cast<const bool*>(address_) ? 1 : 0;
    case Kind::None:
      break;
  }
  return 0;
}

// Counts how many consecutive paths from `from` write position channels of the same node, at most
// three and never past `left`. Anything but a bound position on a node with a RectTransform
// answers 1, which sends AnimationClip::Sample to Set instead.
size_t PropertyPath::PositionRun(const PropertyPath* from, size_t left) {
  const PropertyPath& first = from[0];
  if (first.kind_ != Kind::LocalPosition || !first.IsBound() || !first.node_->rectTransform()) return 1;
  size_t n = 1;
  while (n < std::min<size_t>(left, 3) && from[n].kind_ == Kind::LocalPosition && from[n].node_ == first.node_ &&
         from[n].IsBound())
    ++n;
  return n;
}

void PropertyPath::SetPositionRun(const PropertyPath* run, const float* values, size_t count) {
  // Needs a run measured by PositionRun: the array has three places, and rectTransform() was
  // checked for null there.
  int channels[3];
  for (size_t i = 0; i < count; ++i) channels[i] = run[i].channel_;
  run[0].node_->rectTransform()->SetLocalPositionChannels(channels, values, int(count));
}

void PropertyPath::Set(float v) const {
  if (!IsBound()) return;
  switch (kind_) {
    case Kind::LocalPosition: {
      // One channel is replaced and the other two are kept. An unchanged value returns before the
      // setter, so a curve that holds still causes no write.
      Vec3 p = node_->localPosition();
      if (p[channel_] == v) return;
      p[channel_] = v;
      node_->SetLocalPosition(p);
      return;
    }
    case Kind::LocalScale: {
      Vec3 s = node_->localScale();
      if (s[channel_] == v) return;
      s[channel_] = v;
      node_->SetLocalScale(s);
      return;
    }
    case Kind::LocalEuler: {
      Vec3 e = node_->localEulerAngles();
      if (e[channel_] == v) return;
      e[channel_] = v;
      node_->SetLocalEulerAngles(e);
      return;
    }
    case Kind::Active:
      // Anything above 0.5 switches on; exactly 0.5 is off.
      node_->SetActive(v > 0.5f);
      return;
    case Kind::Enabled:
      component_->SetEnabled(v > 0.5f);
      return;
    case Kind::Float:
      *static_cast<float*>(address_) = v;
      // The store through address_ goes past the component's own methods, so FieldsWritten is
      // called after it to report the change.
      component_->FieldsWritten();
      return;
    case Kind::Double:
      *static_cast<double*>(address_) = v;
      component_->FieldsWritten();
      return;
    // lround takes halves away from zero: 2.5 stores 3 and -2.5 stores -3.
    case Kind::Int:
      *static_cast<int32_t*>(address_) = int32_t(std::lround(v));
      component_->FieldsWritten();
      return;
    case Kind::Bool:
      *static_cast<bool*>(address_) = v > 0.5f;
      component_->FieldsWritten();
      return;
    case Kind::None:
      return;
  }
}

}  // namespace Kivra
