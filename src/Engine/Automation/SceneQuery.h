#pragma once
// The scene as an outside tool sees it: nodes by path ("Root/Panel/+Play",
// the first segment a root's name) and where they lie on the 1080-wide screen
// (screen pixels, origin bottom-left, y up). The automation server and the
// test support share these, so a test taps exactly what a tool would.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Math.h"

namespace Kivra {

class Node;

namespace Automation {

// The node at a path, inactive ones included; among roots of the same name
// an active match wins. Null when there is none.
Node* FindNode(std::string_view path);

// The bounds of a UI node's rectangle on the screen; none for a node without
// a rectangle or outside any screen-space canvas.
std::optional<Rect> ScreenRect(const Node* node);

struct NodeInfo {
  std::string path;
  std::vector<std::string> components;
  std::optional<Rect> rect;
  std::optional<std::string> text;    // of a text graphic
  std::optional<std::string> sprite;  // of an image
};

// Every node active in the hierarchy, in tree order.
std::vector<NodeInfo> DescribeTree();

// Whether a tap at a screen point lands on the node or something inside it:
// the topmost graphic there that takes hits, as the event system finds it.
bool HitsNode(Vec2 screen, const Node* node);

}  // namespace Automation
}  // namespace Kivra
