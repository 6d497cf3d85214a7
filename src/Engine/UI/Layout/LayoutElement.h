#pragma once
// Overrides the sizes a node reports to the layout, or takes it out of it.
#include "Engine/UI/Layout/LayoutController.h"

namespace Kivra {

class LayoutElement final : public Component, public ILayoutElement {
  // Written out rather than KIVRA_COMPONENT: the fields carry the names of the
  // accessors they back ("minWidth" and so on).
 public:
  using KivraBase = Component;
  static const ComponentType& StaticType();
  const ComponentType& Type() const override { return StaticType(); }
  static const FieldTable& KivraFields();

  bool ignoreLayout = false;
  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return layoutPriority_; }

  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int layoutPriority_ = 1;
};

}  // namespace Kivra
