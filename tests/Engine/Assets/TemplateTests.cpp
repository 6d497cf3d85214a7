/*
 * Expands JSON templates into node trees, builds and clones them, and checks merged fields,
 * resolved references, callback order and error texts. Library stores the parsed sources and gives
 * ExpandTemplate a lookup for includes; the tree of the resulting Expansion then goes to
 * Instantiate, unless expansion has already reported errors. TplProbe writes its callbacks to
 * g_trace, which the fixture points at its own vector before a test body builds any node.
 */
#include <gtest/gtest.h>

#include <map>

#include "Engine/Core/Delegate.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Template.h"

using namespace Kivra;

namespace {
// Points into the fixture of the running test. TplProbe's callbacks use it without a null check,
// so a probe may only wake while a fixture is alive.
std::vector<std::string>* g_trace = nullptr;

class TplLabel : public Component {
  KIVRA_COMPONENT(TplLabel, Component, text, size)
 public:
  // Shows where a label's value came from: "?" is the kit's own text, "Play" is the panel's patch.
  std::string text;
  int size = 10;
};
KIVRA_REGISTER_COMPONENT(TplLabel)

class TplProbe : public Component {
  KIVRA_COMPONENT(TplProbe, Component, label, target, buddy)
 public:
  std::string label;
  // JSON gives this as a path string, and the build turns it into a reference to the node at that
  // path.
  Ref<Node> target;
  // Also written as a node path, but it resolves to the TplLabel on that node, so a node without
  // one is an error.
  Ref<TplLabel> buddy;
  Event<> tapped;
  // Left out of the KIVRA_COMPONENT list, so it is no loadable field; it counts how often
  // OnFieldsLoaded ran.
  int fieldsLoaded = 0;
  void OnFieldsLoaded() override { ++fieldsLoaded; }
  void Awake() override {
    // Everything is wired before the first callback.
    g_trace->push_back(label + (target ? ".Awake->" + target->name() : ".Awake->none"));
  }
  void OnEnable() override { g_trace->push_back(label + ".OnEnable"); }
};
KIVRA_REGISTER_COMPONENT(TplProbe)

struct Library {
  std::map<std::string, TemplateSource> sources;
  // A parse failure makes ASSERT_TRUE return from Add alone: nothing is stored, and the calling
  // test goes on. Adding a name again replaces its source, which the bad-input test relies on to
  // reuse "Bad".
  void Add(const std::string& name, std::string_view json) {
    std::string error;
    auto v = Json::Parse(json, &error);
    ASSERT_TRUE(v) << name << ": " << error;
    // AssetKey makes "Kit/Button" and "kit/button" meet in one entry, while the source keeps the
    // spelling given here. The ".json" name is the one that error texts start with.
    sources[AssetKey(name)] = TemplateSource{name, name + ".json", *v};
  }
  // The returned function captures this, so the library must outlive it. The pointers it hands out
  // stay valid when more sources are added, because std::map does not move its elements. Null
  // means there is no such template.
  TemplateLookup Lookup() const {
    return [this](std::string_view name) -> const TemplateSource* {
      auto it = sources.find(AssetKey(name));
      return it == sources.end() ? nullptr : &it->second;
    };
  }
  // The outermost template must have been added, since at() throws for an unknown key; a missing
  // include goes through the lookup and becomes an error text instead.
  Expansion Expand(const std::string& name) const { return ExpandTemplate(sources.at(AssetKey(name)), Lookup()); }
};

// A button kit whose probe points at its own label, and a panel that includes
// it twice, patches one label and points into the included tree.
constexpr std::string_view kButton = R"({
  "name": "Button",
  "components": [{"type": "TplProbe", "label": "button", "target": "Label", "buddy": "Label"}],
  "children": [{"name": "Label", "components": [{"type": "TplLabel", "text": "?"}]}]
})";
// The root probe's path goes through the include into the kit's Label. The second include uses
// another spelling on purpose, and Badge's "." stands for the Panel root, not for +Quit.
constexpr std::string_view kPanel = R"({
  "name": "Panel",
  "components": [{"type": "TplProbe", "label": "panel", "target": "+Play/Label"}],
  "children": [
    {"include": "Kit/Button", "name": "+Play",
     "components": [{"type": "TplProbe", "label": "play"}],
     "patch": {"Label": {"components": [{"type": "TplLabel", "text": "Play"}]}}},
    {"include": "kit/button", "name": "+Quit", "active": false,
     "children": [{"name": "Badge", "components": [{"type": "TplProbe", "label": "badge", "target": "."}]}]}
  ]
})";

struct TemplateTest : ::testing::Test {
  // Declared before the engine, so it is destroyed after it and is still there while the engine
  // shuts down.
  std::vector<std::string> trace;
  Engine engine;
  Library lib;
  TemplateTest() {
    g_trace = &trace;
    lib.Add("Kit/Button", kButton);
    lib.Add("Panel", kPanel);
  }
};
}  // namespace

TEST_F(TemplateTest, IncludePatchAndReferencesResolveBeforeAwake) {
  Expansion e = lib.Expand("Panel");
  ASSERT_TRUE(e.ok()) << e.errors.front();
  EXPECT_EQ(e.includes, std::vector<std::string>{"Kit/Button"}) << "both spellings name one template";

  auto holder = Node::Create("holder");
  InstantiateOptions options;
  options.file = "Panel.json";
  Own<Node> panel = Instantiate(e.tree, holder.Get(), options);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->parent(), holder.Get());

  Node* play = panel->Find("+Play");
  Node* quit = panel->Find("+Quit");
  ASSERT_TRUE(play && quit);
  EXPECT_EQ(play->Find("Label")->GetComponent<TplLabel>()->text, "Play") << "patched";
  EXPECT_EQ(quit->Find("Label")->GetComponent<TplLabel>()->text, "?") << "the other copy is untouched";
  EXPECT_FALSE(quit->activeSelf());
  // Index 0 is the kit's Label, so the added Badge is index 1.
  EXPECT_EQ(quit->child(1)->name(), "Badge") << "children are appended after the included ones";

  // The includer gave only a label, so "button" became "play" while the kit's target and buddy
  // stayed.
  auto* playProbe = play->GetComponent<TplProbe>();
  EXPECT_EQ(playProbe->label, "play") << "the includer's field merged into the included component";
  EXPECT_EQ(playProbe->target.Get(), play->Find("Label")) << "a path in the kit is relative to the kit's root";
  EXPECT_EQ(playProbe->buddy.Get(), play->Find("Label")->GetComponent<TplLabel>()) << "a component by its node";
  EXPECT_EQ(quit->GetComponent<TplProbe>()->target.Get(), quit->Find("Label"));
  EXPECT_EQ(panel->GetComponent<TplProbe>()->target.Get(), play->Find("Label"));
  EXPECT_EQ(quit->Find("Badge")->GetComponent<TplProbe>()->target.Get(), panel.Get())
      << "a child the includer adds speaks from the includer's root";
  EXPECT_EQ(playProbe->fieldsLoaded, 1);

  // Tree order, wired; the inactive +Quit subtree does not wake.
  EXPECT_EQ(trace,
            (std::vector<std::string>{"panel.Awake->Label", "panel.OnEnable", "play.Awake->Label", "play.OnEnable"}));
}

TEST_F(TemplateTest, CloneRemapsReferencesInsideAndKeepsThoseOutside) {
  Own<Node> panel = Instantiate(lib.Expand("Panel").tree);
  ASSERT_TRUE(panel);
  auto outside = Node::Create("outside");
  // Gives one probe a target outside the cloned tree, to set against the root probe, whose target
  // lies inside it.
  panel->Find("+Play")->GetComponent<TplProbe>()->target = outside.Get();
  panel->GetComponent<TplProbe>()->tapped.Add(outside.Get(), [] {});
  // Instantiate has already woken the original; without this, its entries would be mistaken for
  // the copy's.
  trace.clear();

  auto parent = Node::Create("parent");
  // The inactive parent keeps the copy asleep until SetParent(nullptr) takes it out, so waking can
  // be checked apart from cloning.
  parent->SetActive(false);
  Own<Node> copy = Clone(panel.Get(), parent.Get());
  ASSERT_TRUE(copy);
  EXPECT_TRUE(trace.empty()) << "made under an inactive parent: not woken";
  copy->SetParent(nullptr);
  EXPECT_EQ(trace.front(), "panel.Awake->Label") << "wakes when moved out";

  auto* probe = copy->GetComponent<TplProbe>();
  EXPECT_EQ(probe->target.Get(), copy->Find("+Play/Label")) << "remapped into the copy";
  EXPECT_NE(probe->target.Get(), panel->Find("+Play/Label"));
  EXPECT_EQ(copy->Find("+Play")->GetComponent<TplProbe>()->target.Get(), outside.Get()) << "outside: kept";
  EXPECT_EQ(copy->Find("+Play")->GetComponent<TplProbe>()->buddy.Get(),
            copy->Find("+Play/Label")->GetComponent<TplLabel>());
  EXPECT_EQ(copy->Find("+Quit/Label")->GetComponent<TplLabel>()->text, "?");
  EXPECT_FALSE(copy->Find("+Quit")->activeSelf());
  EXPECT_EQ(copy->Find("+Play")->GetComponent<TplProbe>()->fieldsLoaded, 1);
  EXPECT_EQ(probe->tapped.Count(), 0u) << "listeners are dropped";
  EXPECT_EQ(panel->GetComponent<TplProbe>()->tapped.Count(), 1u);
}

TEST_F(TemplateTest, BadInputNamesTheFileAndTheField) {
  // A includes B from a child and B includes A at its root. Reached from "Bad", the loop closes
  // inside B, so the error names Cycle/B.json and lists the whole chain.
  lib.Add("Cycle/A", R"({"children": [{"include": "Cycle/B"}]})");
  lib.Add("Cycle/B", R"({"include": "Cycle/A"})");
  struct Case {
    std::string_view json;
    std::string expected;
  };
  // Each expected text is searched for as a part of an error, so it need not be the whole message.
  const Case cases[] = {
      {R"({"children": [{"components": [{"type": "Nope"}]}]})",
       "Bad.json: children[0].components[0].type: unknown component type \"Nope\""},
      {R"({"colour": 1})", "Bad.json: unknown field \"colour\""},
      {R"({"children": [{"include": "Kit/Missing"}]})", "Bad.json: children[0].include: no template \"Kit/Missing\""},
      {R"({"include": "Cycle/A"})", "Cycle/B.json: include: include cycle: bad -> cycle/a -> cycle/b -> cycle/a"},
      {R"({"include": "Kit/Button", "patch": {"Nope": {"active": false}}})",
       "Bad.json: patch[\"Nope\"]: no node at \"Nope\" in \"Kit/Button\""},
      {R"({"include": "Kit/Button", "patch": {"Label": {"include": "Panel"}}})",
       "Bad.json: patch[\"Label\"].include: not allowed in a patch"},
      {R"({"position": [1, 2]})", "Bad.json: position: expected 3 numbers"},
      // Fields are checked when the tree is built.
      {R"({"children": [{"name": "A", "components": [{"type": "TplLabel", "txt": "x"}]}]})",
       "Bad.json: Bad/A (TplLabel): unknown field \"txt\""},
      {R"({"components": [{"type": "TplLabel", "size": "big"}]})", "Bad.json: Bad (TplLabel).size: expected a number"},
      {R"({"components": [{"type": "TplProbe", "target": "Nope"}]})",
       "Bad.json: Bad (TplProbe).target: no node at \"Nope\""},
      {R"({"children": [{"name": "A"}], "components": [{"type": "TplProbe", "buddy": "A"}]})",
       "Bad.json: Bad (TplProbe).buddy: node \"A\" has no such component"},
      // A field the kit got wrong names the kit, though the includer is built.
      {R"({"include": "Kit/Broken"})", "Kit/Broken.json: Bad (TplProbe).target: no node at \"Gone\""},
  };
  lib.Add("Kit/Broken", R"({"components": [{"type": "TplProbe", "target": "Gone"}]})");
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.json));
    lib.Add("Bad", c.json);
    Expansion e = lib.Expand("Bad");
    std::vector<std::string> errors = e.errors;
    // Mistakes in structure already stop at expansion. Unknown or ill-typed component fields and
    // dead paths pass it and show up only in Instantiate, so those cases go on to a build that has
    // to fail.
    if (e.ok()) {
      // Most cases give no root name; setting it here makes the node paths in the build errors
      // start with "Bad".
      e.tree["name"] = "Bad";
      InstantiateOptions options;
      options.file = "Bad.json";
      options.errors = &errors;
      EXPECT_FALSE(Instantiate(e.tree, nullptr, options));
    }
    // Stops before errors.front() below could be called on an empty list.
    ASSERT_FALSE(errors.empty());
    bool found = false;
    for (auto& err : errors) found = found || err.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "got: " << errors.front();
  }
  EXPECT_TRUE(engine.scene.roots().empty()) << "a failed build leaves nothing behind";
}
