#pragma once
// The UI module's running engine with fixture templates of this folder built
// under the UI root, and a picture of a frame drawn for real.
#include <optional>
#include <string>

#include "Engine/Render/Image.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/VertexHelper.h"
#include "ZorvFramework/UIModule/UIFixture.h"

namespace UITest {

struct ComponentTest : UIModuleTest {
  // Adds the fixture panels and effects as a package of their own.
  ComponentTest();
  // A fixture template (fixtures/<name>.json) built on the UI root's panel
  // root, awake and laid out.
  Kivra::Own<Kivra::Node> Build(const std::string& name);
  // Draws one frame at 1080 x 1920 into `png` in the build folder; none when
  // this machine has no offscreen drawing.
  std::optional<Kivra::Image> Picture(const std::string& png);
  // The colour at a screen point of a picture (origin bottom left).
  static Kivra::Color At(const Kivra::Image& img, Kivra::Vec2 screen);
};

// A fixture template's tree as written.
Kivra::Value FixtureTree(const std::string& name);

// A quad of the given corners' heights, the way a graphic hands it over.
Kivra::VertexHelper Quad(Kivra::Vec2 min, Kivra::Vec2 max);

}  // namespace UITest
