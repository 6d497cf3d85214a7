/*
 * Covers the general helpers: text parsing, colours, formatting, paths, angles, untyped argument
 * lists, scene trees, enum draws, list cloning and animation clips. Much of it fixes what happens
 * on bad input, where a helper may return a default, log an error or throw, and callers rely on
 * which one it is. Logged errors are collected by a scoped hook, and colours are compared with a
 * tolerance. Tests that build nodes create an engine first and keep it for the whole test.
 */
#include <gtest/gtest.h>

#include <any>
#include <set>

#include "Engine/Animation/Animator/Animator.h"
#include "Engine/Animation/Particles/UIParticleSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Physics/Collider.h"
#include "Engine/UI/Graphics/Image.h"
#include "ZorvFramework/Scripts/Tools/Helpers/ColorHelper.h"
#include "ZorvFramework/Scripts/Tools/Helpers/EnumHelper.h"
#include "ZorvFramework/Scripts/Tools/Helpers/Helper.h"
#include "ZorvFramework/Scripts/Tools/Helpers/ListHelper.h"

using namespace ZorvFramework;
using Kivra::Color;
using Kivra::Node;
using Kivra::Vec3;

namespace {
// Collects messages of level Error for as long as it lives, so a count covers just the calls made
// after its declaration. The hook captures this, so the object must not move before the destructor
// removes the hook.
struct Errors {
  std::vector<std::string> lines;
  int hook;
  Errors() {
    Kivra::Log::SetEcho(false);
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) {
      if (l == Kivra::LogLevel::Error) lines.emplace_back(m);
    });
  }
  ~Errors() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
};

// Compares channel by channel with a tolerance, since values such as 51 / 255 and 0.2f need not be
// the same float. The text names the case in a failure.
void ExpectColor(Color got, Color want, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, 1e-6) << what;
  EXPECT_NEAR(got.g, want.g, 1e-6) << what;
  EXPECT_NEAR(got.b, want.b, 1e-6) << what;
  EXPECT_NEAR(got.a, want.a, 1e-6) << what;
}

enum class Suit { Clubs, Diamonds, Hearts, Spades };
// A C++ enum cannot list its own members, so the macro spells them out.
KIVRA_ENUM_NAMES(Suit, Clubs, Diamonds, Hearts, Spades)

struct Card {
  int rank = 0;
  std::vector<int> marks;
  // Declares the fields to clone; DeepClone throws for a type without such a declaration, as
  // NoFields shows.
  KIVRA_FIELDS(Card, rank, marks)
};
struct NoFields {
  int x = 0;
};

// Kept out of line and not a tail call, so that it has a frame of its own.
[[gnu::noinline]] std::string CallerOfTheTrace() {
  std::string trace = Helper::GetStackTraceModelName();
  // An empty statement that claims to touch memory, which the compiler may not drop. It leaves
  // work to do after the call, so the call cannot replace this frame and the name stays in the
  // trace.
  asm volatile("" ::: "memory");
  return trace;
}
}  // namespace

TEST(Helper, TextsBecomeListsNumbersAndBools) {
  EXPECT_EQ(Helper::String2ListString("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(Helper::String2ListString("a;b,c", ";x"), (std::vector<std::string>{"a", "b,c"})) << "first char only";
  EXPECT_TRUE(Helper::String2ListString("", ",").empty());
  EXPECT_EQ(Helper::String2ListInt("1,x,-3", ","), (std::vector<int32_t>{1, 0, -3}));
  // The list is split before numbers are read, so a comma is never a group mark here: 1,234.5
  // becomes 1 and 234.5.
  EXPECT_EQ(Helper::String2ListFloat("1.5,1,234.5", ","), (std::vector<float>{1.5f, 1, 234.5f}));
  EXPECT_EQ(Helper::String2IntArray("4|5", "|"), (std::vector<int32_t>{4, 5}));

  struct Num {
    const char* text;
    int32_t i;
    double d;
  };
  // The integer reading takes surrounding spaces, a sign and digits, and gives 0 for anything
  // else: 1.5 is not cut to 1, 12abc is not read as 12, and 2147483648 is one above the largest
  // int32_t. The double reading also accepts group commas and exponents.
  for (const Num& n : {Num{" 42 ", 42, 42}, Num{"+7", 7, 7}, Num{"-0012", -12, -12}, Num{"1.5", 0, 1.5},
                       Num{"1,234.5", 0, 1234.5}, Num{"2e3", 0, 2000}, Num{"2147483648", 0, 2147483648.0},
                       Num{"12abc", 0, 0}, Num{"", 0, 0}, Num{"inf", 0, 0}, Num{"0x10", 0, 0}}) {
    EXPECT_EQ(Helper::String2Int(n.text), n.i) << n.text;
    EXPECT_DOUBLE_EQ(Helper::String2Double(n.text), n.d) << n.text;
  }
  EXPECT_EQ(Helper::String2Int64("2147483648"), 2147483648LL);
  EXPECT_TRUE(std::isinf(Helper::String2Float("-Infinity")));

  // Numbers count as true above zero, so -1 is false; the word true is accepted in any case.
  for (auto [text, want] : {std::pair{"2", true},
                            {"0", false},
                            {"-1", false},
                            {"TRUE", true},
                            {" false ", false},
                            {"yes", false},
                            {"", false}})
    EXPECT_EQ(Helper::String2Bool(text), want) << text;
  EXPECT_EQ(Helper::String2ListBool("1,True,no", ","), (std::vector<bool>{true, true, false}));

  // Missing components are 0 and surplus ones are ignored.
  EXPECT_EQ(Helper::String2Vector3("1,2"), Vec3(1, 2, 0));
  EXPECT_EQ(Helper::String2Vector2("3|4|5", "|"), Kivra::Vec2(3, 4));
  EXPECT_EQ(Helper::String2Vector3(""), Vec3(0));

  EXPECT_EQ(Helper::ListInt2String({1, 2, 3}, '_'), "1_2_3");
  // Only pieces with exactly one equals sign are kept: b has none and c=2=3 has two, so a and d
  // remain.
  auto params = Helper::GetUrlParmDict("a=1&b&c=2=3&d=4");
  EXPECT_EQ(params.size(), 2u);
  EXPECT_EQ(params.get("d"), "4");
  EXPECT_THROW(Helper::GetUrlParmDict("a=1&a=2"), std::invalid_argument);
}

TEST(Helper, Colours) {
  ExpectColor(Helper::String2Color("255,0", ","), {1, 0, 0, 1}, "missing blue is 0, alpha 1");
  ExpectColor(Helper::String2Color("0,51,102,255", ","), {0, 0.2f, 0.4f, 1}, "four channels");
  ExpectColor(Helper::String2Color("", ","), Color::White(), "empty");
  // Pairs are read from the left: FF is red, and the lone 8 is the value 8 for green, not 88. The
  // # form below instead doubles each digit, so its 8 becomes 0x88.
  ExpectColor(Helper::String2ColorHex("FF8"), {1, 8 / 255.0f, 0, 1}, "a lone last digit");
  ExpectColor(Helper::String2ColorHex("00ff0080"), {0, 1, 0, 128 / 255.0f}, "with alpha");
  Errors errors;
  ExpectColor(Helper::String2ColorHex("ZZ"), Color::White(), "not hexadecimal");
  EXPECT_EQ(errors.lines.size(), 1u);

  ExpectColor(ColorHelper::GetColor("#F00"), {1, 0, 0, 1}, "#RGB");
  ExpectColor(ColorHelper::GetColor("#0F08"), {0, 1, 0, 0x88 / 255.0f}, "#RGBA");
  ExpectColor(ColorHelper::GetColor("#00FF0080"), {0, 1, 0, 128 / 255.0f}, "#RRGGBBAA");
  ExpectColor(ColorHelper::GetColor("Orange"), {1, 0.647059f, 0, 1}, "a name");
  ExpectColor(ColorHelper::GetColor("nonsense"), Color::White(), "refused");
}

TEST(Helper, FormattingAndCallTexts) {
  Errors errors;
  EXPECT_EQ(Helper::SafeFormat("{0}-{1:D2}", {Kivra::FormatArg("a"), Kivra::FormatArg(5)}), "a-05");
  // This overload takes its arguments as one text split at semicolons.
  EXPECT_EQ(Helper::SafeFormat("{0}:{1}", "x;y"), "x:y");
  EXPECT_TRUE(errors.lines.empty());
  EXPECT_EQ(Helper::SafeFormat("{0} {2}", "x;y"), "{0} {2}") << "a missing argument is refused whole";
  EXPECT_EQ(Helper::SafeFormat("stray }", "x"), "stray }");
  // Each refused format logs one error and comes back unfilled, braces included.
  ASSERT_EQ(errors.lines.size(), 2u);
  EXPECT_NE(errors.lines[0].find("Index (zero based)"), std::string::npos);
  EXPECT_EQ(Helper::SafeFormat("{{0}}", "x"), "{0}");

  // From 10000 on, the amount is cut to whole thousands, not rounded: 25999 gives 25K.
  for (auto [n, want] : {std::pair{9999, "9999"}, {10000, "10K"}, {10500, "10K"}, {25999, "25K"}, {-5, "-5"}})
    EXPECT_EQ(Helper::FormatAmount(n), want) << n;
  // The refused texts are exact spellings, not a comparison without case, so nUll passes as valid.
  for (auto [text, want] :
       {std::pair{"", false}, {"-1", false}, {"null", false}, {"NULL", false}, {"nUll", true}, {"0", true}})
    EXPECT_EQ(Helper::IsConfigStringValid(text), want) << text;
  EXPECT_TRUE(Helper::StringStartWith("abc", ""));
  EXPECT_FALSE(Helper::StringStartWith("abc", "abd"));
  // The text has 4 characters in 7 bytes, so 6 is neither of those counts: a and b add 1 each, the
  // other two add 2 each.
  EXPECT_EQ(Helper::GetCharacterCount("ab\xc3\xa9\xe4\xb8\xad"), 6) << "é and 中 count twice";

  EXPECT_EQ(Helper::GetFuncName(" Add ( 1 )"), "Add");
  EXPECT_EQ(Helper::GetFuncParams("Add( 1, x )"), (std::vector<std::string>{"1", "x"}));
  EXPECT_EQ(Helper::GetFuncParams("Add(1,(2)"), (std::vector<std::string>{"1", "2"})) << "a further ( is dropped";
  EXPECT_TRUE(Helper::GetFuncParams("Add").empty());
  // The part from _# up to the extension is removed; a name without _# gives an empty text.
  EXPECT_EQ(Helper::GetClassName("Panel_#3.cfg"), "Panel.cfg");
  EXPECT_EQ(Helper::GetClassName("Panel_#3"), "Panel");
  EXPECT_EQ(Helper::GetClassName("Panel.cfg"), "");

  const std::string trace = CallerOfTheTrace();
  EXPECT_NE(trace.find("CallerOfTheTrace()"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("GetStackTraceModelName"), std::string::npos) << "its own frame is skipped";
  EXPECT_TRUE(trace.ends_with("anonymous::CallerOfTheTrace()")) << trace;
  EXPECT_TRUE(trace.starts_with("main()->")) << "outermost first: " << trace;
}

TEST(Helper, PathsAndFiles) {
  // Both kinds of slash separate folders, and just the last extension is dropped; a name without a
  // dot gives an empty text.
  EXPECT_EQ(Helper::GetFileNameFromPath("a/b\\c.tar.gz"), "c.tar");
  EXPECT_EQ(Helper::GetFileNameFromPath("a/b/noext"), "");
  EXPECT_EQ(Helper::GetDirFromPath("a\\b/c.txt"), "a/b");
  EXPECT_THROW(Helper::GetDirFromPath("c.txt"), std::out_of_range);
  EXPECT_EQ(Helper::BackDir("a/b/c/d", 2), "a/b");
  EXPECT_EQ(Helper::BackDir("a/b/c/d", 0), "a/b/c/d");
  // Two levels up needs two separators, and a/b has one.
  EXPECT_THROW(Helper::BackDir("a/b", 2), std::out_of_range);
  Errors errors;
  EXPECT_FALSE(Helper::LoadDataFromFile("/nonexistent/tercet/file"));
  EXPECT_EQ(errors.lines.size(), 1u);
  const int64_t s = Helper::GetCurrentTimeSecond();
  // 62,135,596,800 seconds lie between year 1 and 1970, so a present-day count is above the bound,
  // while one from 1970 would be near 1.7 billion.
  EXPECT_GT(s, 63'000'000'000LL) << "seconds since year 1, not 1970";
}

TEST(Helper, AnglesAndDistances) {
  // The range includes -180 but not 180, so both ends of the half turn map to -180; 540 less two
  // full turns does too.
  for (auto [in, want] :
       {std::pair{190.f, -170.f}, {-190.f, 170.f}, {180.f, -180.f}, {-180.f, -180.f}, {540.f, -180.f}, {359.f, -1.f}})
    EXPECT_FLOAT_EQ(Helper::AngleFit(in), want) << in;
  EXPECT_FLOAT_EQ(Helper::AngleFit2(-30), 330);
  EXPECT_FLOAT_EQ(Helper::AngleFit2(725), 5);
  // The target is moved by a full turn to lie nearest the start: from 350 to 370 is 20 degrees
  // forward, where 10 would mean turning back 340.
  EXPECT_EQ(Helper::GetSmoothEulerDest({0, 350, 0}, {0, 10, 0}), Vec3(0, 370, 0));
  // Height is ignored: 3 across and 4 along give 5.
  EXPECT_FLOAT_EQ(Helper::Distance2D({0, 5, 0}, {3, -9, 4}), 5);
  // The distance is the square root of 3, about 1.732, between the two limits tried.
  EXPECT_TRUE(Helper::IsDistanceLonger({0, 0, 0}, {1, 1, 1}, 1.7f));
  EXPECT_FALSE(Helper::IsDistanceLonger({0, 0, 0}, {1, 1, 1}, 1.8f));
  EXPECT_FLOAT_EQ(Helper::Radian2Angle(Helper::Angle2Radian(90)), 90);
}

TEST(Helper, ArgumentArrays) {
  // One slot for each kind: int, numeric text, bool, float, empty and double. The queries below
  // convert text to int but otherwise want the exact type, and fall back to 0 or false.
  std::vector<std::any> args{std::any(3),  std::any(std::string("41")), std::any(true), std::any(2.5f), std::any(),
                             std::any(1.0)};
  EXPECT_EQ(Helper::QueryIntArgs(args, 0), 3);
  EXPECT_EQ(Helper::QueryIntArgs(args, 1), 41);
  EXPECT_EQ(Helper::QueryIntArgs(args, 4), 0) << "empty";
  EXPECT_EQ(Helper::QueryIntArgs(args, 5), 0) << "another kind";
  EXPECT_EQ(Helper::QueryIntArgs(args, 9), 0);
  EXPECT_TRUE(Helper::QueryBoolArgs(args, 2));
  EXPECT_FALSE(Helper::QueryBoolArgs(args, 0));
  EXPECT_FLOAT_EQ(Helper::QueryFloatArgs(args, 3), 2.5f);
  EXPECT_FLOAT_EQ(Helper::QueryFloatArgs(args, 5), 0) << "a double is not a float";
  // An index past the end gives the default, but a negative one throws.
  EXPECT_THROW(Helper::QueryIntArgs(args, -1), std::out_of_range);
  EXPECT_EQ(Helper::NewStringList({"a", "b", "c"}, 1), (std::vector<std::string>{"b", "c"}));
  // A start at the end of the list or below zero gives an empty list, not an error.
  EXPECT_TRUE(Helper::NewStringList({"a"}, 1).empty());
  EXPECT_TRUE(Helper::NewStringList({"a"}, -1).empty());
  EXPECT_EQ(Helper::MergerArray<int>({1}, {2, 3}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ListHelper::TryGet<bool>(args, 2), true);
  EXPECT_EQ(ListHelper::TryGet<int>(args, 2), 0);
  EXPECT_EQ(ArrayHelper::Add({{1, 2}}, {3, 4}).back(), Kivra::Vec2(3, 4));
}

TEST(Helper, SceneTrees) {
  Kivra::Engine engine;
  // Three nodes share the name X: x1 under A, deep under x1, and x2 under B. Switching B off makes
  // x2 inactive in the tree without touching its own flag.
  auto root = Node::Create("root");
  auto a = Node::Create("A", root.Get());
  auto x1 = Node::Create("X", a.Get());
  auto b = Node::Create("B", root.Get());
  auto x2 = Node::Create("X", b.Get());
  auto deep = Node::Create("X", x1.Get());
  b->SetActive(false);

  EXPECT_EQ(Helper::FindChildRecursively(root.Get(), "X"), x1.Get()) << "depth first, in sibling order";
  EXPECT_EQ(Helper::FindChildRecursively(root.Get(), "root"), nullptr) << "children only";
  EXPECT_EQ(Helper::FindChildrenRecursively(root.Get(), "X"), (std::vector<Node*>{x1.Get(), deep.Get(), x2.Get()}));
  EXPECT_TRUE(Helper::IsMyChild(root.Get(), deep.Get()));
  EXPECT_FALSE(Helper::IsMyChild(deep.Get(), deep.Get()));
  EXPECT_FALSE(Helper::IsMyChild(nullptr, deep.Get()));

  root->SetLayer(3);
  x1->SetLayer(3);
  x2->SetLayer(7);
  // The walk goes on through A, which is on neither layer, and still reaches x1 below it.
  Helper::SwitchLayerRecursively(root.Get(), 5, 3);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(x1->layer(), 5);
  EXPECT_EQ(x2->layer(), 7) << "only the replaced layer moves";
  EXPECT_EQ(a->layer(), 0);
  Helper::SwitchLayerRecursively(root.Get(), 9, 3);
  EXPECT_EQ(root->layer(), 5) << "the root is not on the layer to replace";
  // Copies the layer of the first node to the second and its descendants, whatever layer they were
  // on.
  Helper::PassLayer(x2.Get(), root.Get());
  EXPECT_EQ(deep->layer(), 7);

  auto* onRoot = root->AddComponent<Kivra::Collider>();
  auto* inactive = x2->AddComponent<Kivra::Collider>();
  auto* active = deep->AddComponent<Kivra::Collider>();
  Helper::SetCollider(root.Get(), false);
  EXPECT_FALSE(onRoot->enabled());
  EXPECT_FALSE(active->enabled());
  EXPECT_TRUE(inactive->enabled()) << "inactive descendants are left alone";
  // A component that is already there is returned instead of a second one being added.
  EXPECT_EQ(Helper::AddComponent<Kivra::Collider>(root.Get()), onRoot);
  EXPECT_EQ(Helper::FindChildComponent<Kivra::Collider>(root.Get(), "A/X/X"), active);
  // x1 has the name but no collider, so it adds nothing; disabled colliders and inactive nodes are
  // still found.
  EXPECT_EQ(Helper::FindChildrenRecursively<Kivra::Collider>(root.Get(), "X"),
            (std::vector<Kivra::Collider*>{active, inactive}));

  auto* image = x1->AddComponent<Kivra::UIImage>();
  auto* withParticles = a->AddComponent<Kivra::UIImage>();
  a->AddComponent<Kivra::UIParticleSystem>();
  // A is skipped because of its particles, but its children are not: the image on x1 turns grey.
  Helper::SetShaderRecursively(root.Get(), Kivra::Material::Kind::Grey);
  EXPECT_EQ(image->material.kind, Kivra::Material::Kind::Grey);
  EXPECT_EQ(withParticles->material.kind, Kivra::Material::Kind::Default) << "a node with particles is left alone";

  // Values other than the defaults, so that the reset made by SetParent can be seen.
  x1->SetLocalPosition({5, 5, 5});
  x1->SetLocalScale(Vec3(2));
  Helper::SetParent(x1.Get(), b.Get());
  EXPECT_EQ(x1->parent(), b.Get());
  EXPECT_EQ(x1->localPosition(), Vec3(0));
  EXPECT_EQ(x1->localScale(), Vec3(1));
  Helper::SetParent(x1.Get(), nullptr);
  EXPECT_EQ(x1->parent(), b.Get()) << "the object form needs both";

  Helper::DestroyChildren(b.Get());
  // The count is read after a full frame, so the check holds whether children go at once or at the
  // end of the frame.
  engine.Step(1.0 / 60);
  EXPECT_EQ(b->childCount(), 0u);
}

TEST(EnumHelper, DrawsWithinTheMembersAndRefusesImpossibleDraws) {
  std::set<Suit> seen;
  // With three members left to draw, 200 even draws practically never miss one, so the count of 3
  // below is dependable.
  for (int i = 0; i < 200; ++i) {
    Suit s = EnumHelper::GetRandomEnum<Suit>(std::vector<Suit>{Suit::Hearts});
    EXPECT_NE(s, Suit::Hearts);
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 3u);
  auto all = EnumHelper::GetRandomEnumByCount<Suit>(4, {});
  ASSERT_TRUE(all);
  EXPECT_EQ(std::set<Suit>(all->begin(), all->end()).size(), 4u) << "every member once";
  // Asking for more than the enum has gives an empty result. Asking for 4 when the exclusion
  // leaves 3 throws instead.
  EXPECT_FALSE(EnumHelper::GetRandomEnumByCount<Suit>(5, {}));
  EXPECT_THROW(EnumHelper::GetRandomEnumByCount<Suit>(4, {Suit::Clubs}), std::invalid_argument);
  EXPECT_THROW(EnumHelper::GetRandomEnum<Suit>({Suit::Clubs, Suit::Diamonds, Suit::Hearts, Suit::Spades}),
               std::invalid_argument);
}

TEST(ListHelper, RandomPickAndDeepClone) {
  // An empty list gives the default value of the element type.
  EXPECT_EQ(ListHelper::Random(std::vector<int>{}), 0);
  EXPECT_EQ(ListHelper::Random(std::vector<int>{7}), 7);
  std::vector<Card> cards{{1, {2, 3}}, {4, {}}};
  auto copy = ListHelper::DeepClone(&cards);
  ASSERT_TRUE(copy);
  // Changes the original after cloning, so a clone that shared its marks would show the 9.
  cards[0].marks.push_back(9);
  EXPECT_EQ((*copy)[0].marks, (std::vector<int>{2, 3}));
  EXPECT_EQ((*copy)[1].rank, 4);
  // A bare nullptr would give the template no element type to deduce, hence the cast.
  EXPECT_FALSE(ListHelper::DeepClone(static_cast<const std::vector<Card>*>(nullptr)));
  std::vector<NoFields> plain(1);
  EXPECT_THROW(ListHelper::DeepClone(&plain), std::invalid_argument);
}

TEST(AnimatorHelper, FindsTheFirstClipOfThatName) {
  Kivra::Engine engine;
  auto node = Node::Create("n");
  auto* animator = node->AddComponent<Kivra::Animator>();
  // Without a controller the length is 0, the same answer as for a name that is not found.
  EXPECT_EQ(AnimatorHelper::GetAnimatorLength(animator, "Fly"), 0);
  auto controller = Kivra::Make<Kivra::AnimatorController>();
  // Two clips are named Fly with different lengths, so the result tells which was taken: the
  // earlier state, with 0.5.
  for (auto [name, length] : {std::pair{"Idle", 1.0f}, {"Fly", 0.5f}, {"Fly", 2.0f}}) {
    auto clip = Kivra::Make<Kivra::AnimationClip>();
    clip->name = name;
    clip->length = length;
    Kivra::AnimatorState state;
    state.name = name;
    state.clip = clip;
    controller->states.push_back(state);
  }
  animator->controller = controller;
  EXPECT_FLOAT_EQ(AnimatorHelper::GetAnimatorLength(animator, "Fly"), 0.5f);
  EXPECT_EQ(AnimatorHelper::GetAnimatorLength(animator, "fly"), 0);
}
