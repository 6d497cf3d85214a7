/*
 * Turns JSON fixture files into what the component tests run on. The constructor packs the panel
 * and effect templates into a bundle, which GoogleTest's order places before SetUp, while Build
 * instantiates a single template under the UI root on request. Both read their files through
 * FixtureTree.
 */
#include "ComponentFixture.h"

#include <fstream>
#include <sstream>

#include "Engine/Core/Value.h"
#include "Engine/Scene/Template.h"
#include "ZorvFramework/FrameworkFixture.h"

namespace UITest {

// A missing file reads as empty text and fails in the parser like a malformed one. Either way the
// test is marked failed but goes on with an empty value.
Kivra::Value FixtureTree(const std::string& name) {
  std::ifstream in(std::string(TERCET_COMPONENT_FIXTURES) + "/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto tree = Kivra::Json::Parse(text.str(), &error);
  if (!tree) {
    ADD_FAILURE() << name << ": " << error;
    return {};
  }
  return *tree;
}

ComponentTest::ComponentTest() {
  std::vector<Kivra::BundleItem> items;
  for (const char* name : {"FloatMessagePanel", "TransitionPanel", "ColorFade", "SwitchAnimShaderAnim",
                           "UIParticlePanel", "FxBurst", "TransitionTarget"})
    items.push_back({name, Kivra::AssetKind::Template, *Kivra::Json::Parse(R"({"file": "fixture"})"),
                     Kivra::Json::Write(FixtureTree(name))});
  framework_test::Content().Add("uicomponents/panels", {}, std::move(items)).WriteTo(root);
}

Kivra::Own<Kivra::Node> ComponentTest::Build(const std::string& name) {
  const Kivra::Value tree = FixtureTree(name);
  Kivra::InstantiateOptions options;
  options.file = name + ".json";
  auto node = Kivra::Instantiate(tree, mgr->uiRoot()->panelRoot(), options);
  // The failure does not stop the test and the null node is returned, so callers check it before
  // use.
  if (!node) ADD_FAILURE() << name << " did not build";
  Frames(1);
  return node;
}

Kivra::VertexHelper Quad(Kivra::Vec2 min, Kivra::Vec2 max) {
  Kivra::VertexHelper vh;
  vh.AddQuad(min, max, Kivra::Color::White(), {0, 0}, {1, 1});
  return vh;
}

}  // namespace UITest
