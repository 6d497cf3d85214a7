#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Scene.h"

using namespace CustomExtensions;
using Kivra::Node;

namespace {
class Host : public Kivra::Component {
  KIVRA_COMPONENT(Host, Kivra::Component)
};
KIVRA_REGISTER_COMPONENT(Host)

struct Handler : Kivra::Object {
  int value = 3;
};
struct NotAHandler : Kivra::Object {};
KIVRA_HANDLER_CLASS(Handler, "Tests.Handler")
KIVRA_HANDLER_CLASS(NotAHandler, "Tests.NotAHandler")

struct Base {
  int a = 0;
  KIVRA_FIELDS(Base, a)
};
struct Derived : Base {
  int b = 0, c = 0;
  KIVRA_FIELDS_DERIVED(Derived, Base, b, c)
};
}  // namespace

TEST(ExtensionScene, WalksFindsAndLayers) {
  Kivra::Engine engine;
  auto root = Node::Create("root");
  auto a = Node::Create("A", root.Get());
  auto b = Node::Create("B", root.Get());
  auto a1 = Node::Create("A1", a.Get());
  auto deep = Node::Create("Deep", a1.Get());
  b->SetActive(false);
  std::vector<std::string> seen;
  IterateGameObject(root.Get(), [&](Node* n) { seen.push_back(n->name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"root", "A", "B", "A1", "Deep"})) << "breadth first, inactive included";
  SetAllLayer(root.Get(), 10);
  EXPECT_EQ(b->layer(), 10);
  EXPECT_EQ(deep->layer(), 10);
  EXPECT_EQ(FindFunc(root.Get(), "A1/Deep"), deep.Get()) << "a path from a child";
  EXPECT_EQ(FindFunc(root.Get(), "Deep"), deep.Get());
  EXPECT_EQ(FindFunc(root.Get(), "Nowhere"), nullptr);
  EXPECT_EQ(AddMissingComponent<Host>(a.Get()), AddMissingComponent<Host>(a.Get()));
  EXPECT_EQ(FindWithSubString<Host>(root.Get(), "A"), a->GetComponent<Host>());
  EXPECT_EQ(GetChildTrsList(root.Get()), (std::vector<Node*>{a.Get(), b.Get()}));

  a->SetLocalPosition({1, 2, 3});
  SetLocalY(a.Get(), 9);
  EXPECT_EQ(a->localPosition(), Kivra::Vec3(1, 9, 3));
  ResetTrans(a.Get(), 2);
  EXPECT_EQ(a->localScale(), Kivra::Vec3(2));
  EXPECT_EQ(a->localPosition(), Kivra::Vec3(0));
}

TEST(ExtensionScene, CallWithDelayWaitsForScaledTimeAndAtLeastAFrame) {
  Kivra::Engine engine;
  auto node = Node::Create("n");
  auto* host = node->AddComponent<Host>();
  int zero = 0, later = 0, stopped = 0, ended = 0;
  CallWithDelay(host, 0, [&] { ++zero; });
  CallWithDelay(host, 0.0001f, [&] { ++later; });
  EXPECT_EQ(zero + later, 0);
  engine.Step(1.0 / 60);
  EXPECT_EQ(zero, 1) << "exactly one frame";
  EXPECT_EQ(later, 1);

  engine.clock.timeScale = 0;
  auto held = CallWithDelay(host, 0.1f, [&] { ++later; });
  for (int i = 0; i < 30; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(later, 1) << "a paused time scale holds it back";
  engine.clock.timeScale = 1;
  for (int i = 0; i < 8; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(later, 2);
  EXPECT_TRUE(held.IsDone());

  auto stop = CallWithDelay(host, 0.05f, [&] { ++stopped; });
  stop.Stop();
  CallWithDelay(host, 0.05f, [&] { ++ended; });
  node->SetActive(false);
  for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(ended, 0) << "it ends with its component";
}

TEST(ExtensionScene, HandlersAndFieldNamesByName) {
  Kivra::Log::SetEcho(false);
  std::vector<std::string> errors;
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel l, std::string_view m) {
    if (l == Kivra::LogLevel::Error) errors.emplace_back(m);
  });
  EXPECT_EQ(CreateHandler<Handler>("Tests.Handler")->value, 3);
  EXPECT_FALSE(CreateHandler<Handler>("Tests.NotAHandler")) << "the wrong kind";
  EXPECT_FALSE(CreateHandler<Handler>(""));
  EXPECT_FALSE(CreateHandler<Handler>("Tests.Missing"));
  Kivra::Log::RemoveHook(hook);
  Kivra::Log::SetEcho(true);
  EXPECT_EQ(errors, std::vector<std::string>{"Not Find Handler Class:Tests.Missing"});
  EXPECT_EQ(GetSerializeFieldProperty<Derived>(), (std::vector<std::string>{"b", "c"}));
}

TEST(ExtensionScene, ButtonListeners) {
  Kivra::Engine engine;
  auto node = Node::Create("button");
  auto* button = node->AddComponent<Kivra::Button>();
  int clicks = 0;
  AddListener(button, [&] { ++clicks; });
  AddListener(button, [&] { ++clicks; });
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 2);
  RemoveAllListeners(button);
  button->onClick.Invoke();
  EXPECT_EQ(clicks, 2);
}
