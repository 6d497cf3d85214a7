#pragma once
// The UI module's running engine with fixture templates of this folder built
// under the UI root.
#include <string>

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
};

// A fixture template's tree as written.
Kivra::Value FixtureTree(const std::string& name);

// A quad of the given corners' heights, the way a graphic hands it over.
Kivra::VertexHelper Quad(Kivra::Vec2 min, Kivra::Vec2 max);

}  // namespace UITest
