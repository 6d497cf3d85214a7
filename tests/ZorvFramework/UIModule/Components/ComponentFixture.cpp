#include "ComponentFixture.h"

#include <fstream>
#include <sstream>

#include "Engine/Core/Value.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Template.h"
#include "ZorvFramework/FrameworkFixture.h"

namespace UITest {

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
  if (!node) ADD_FAILURE() << name << " did not build";
  Frames(1);
  return node;
}

std::optional<Kivra::Image> ComponentTest::Picture(const std::string& png) {
  auto window = Kivra::Window::OpenHeadless(1080, 1920);
  if (!window->ReadbackDevice()) return std::nullopt;
  Kivra::Renderer renderer(window->device(), [&] { return window->ReadbackDevice(); });
  Kivra::Renderer::SetCurrent(&renderer);
  const auto& s = window->screen();
  renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
  Frames(1);
  renderer.EndFrame();
  std::string error;
  auto img = renderer.ReadPixels(nullptr, &error);
  Kivra::Renderer::SetCurrent(nullptr);
  if (!img) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  if (!img->SavePng(png, &error)) ADD_FAILURE() << error;
  return img;
}

Kivra::Color ComponentTest::At(const Kivra::Image& img, Kivra::Vec2 p) {
  return img.ColorAt(int(p.x), img.height - 1 - int(p.y));
}

Kivra::VertexHelper Quad(Kivra::Vec2 min, Kivra::Vec2 max) {
  Kivra::VertexHelper vh;
  vh.AddQuad(min, max, Kivra::Color::White(), {0, 0}, {1, 1});
  return vh;
}

}  // namespace UITest
