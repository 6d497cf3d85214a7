// Key processes in texts, digit extraction, rectangle edges and the camera
// sized from a reference resolution.
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Tools/Helpers/RegexHelper.h"
#include "ZorvFramework/Scripts/Tools/Helpers/UGUIHelper.h"

using namespace ZorvFramework;

namespace {

TEST(RegexHelperTest, KeysWithTheirBracketsAreReplacedByTheirProcess) {
  RegexHelper helper;
  EXPECT_EQ(helper.ProcessString("Hi <name>"), "Hi <name>") << "nothing registered yet";
  int calls = 0;
  helper.RegisterKeyProcess("<name>", [&] {
    ++calls;
    return std::string("Ann");
  });
  // The process under "name" never runs: what is looked up is the whole match "<name>", brackets
  // included, so a key must be registered with them.
  helper.RegisterKeyProcess("name", [] { return std::string("never"); });
  EXPECT_EQ(helper.ProcessString("Hi <name>, <name>!"), "Hi Ann, Ann!");
  EXPECT_EQ(calls, 2) << "once per match";
  EXPECT_EQ(helper.ProcessString("no keys"), "no keys");
  EXPECT_EQ(helper.ProcessString("<other> stays"), "<other> stays");
  EXPECT_EQ(helper.ProcessString(std::nullopt), std::nullopt);
  // A match runs to the last ">" before the next "<".
  helper.RegisterKeyProcess("<b>c>", [] { return std::string("X"); });
  // The match here is "<b>c>", from the opening bracket past the first ">" to the second one, so
  // just "a" and "d" remain around the X.
  EXPECT_EQ(helper.ProcessString("a<b>c>d"), "aXd");

  Kivra::Log::SetEcho(false);
  std::vector<std::string> warnings;
  // The hook copies each message, because a string_view need not outlive the call. It captures the
  // local vector by reference and is removed before that vector goes out of scope.
  int hook = Kivra::Log::AddHook([&](Kivra::LogLevel, std::string_view m) { warnings.emplace_back(m); });
  helper.RegisterKeyProcess("<name>", [] { return std::string("Bob"); });
  Kivra::Log::RemoveHook(hook);
  Kivra::Log::SetEcho(true);
  EXPECT_EQ(helper.Key2Value("<name>"), "Ann") << "the first process is kept";
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Already Register Key Process:<name>"), std::string::npos);
  helper.UnRegisterKeyProcess("<name>");
  EXPECT_EQ(helper.Key2Value("<name>"), "<name>");
}

TEST(RegexHelperTest, DigitsAreJoinedIntoOneNumber) {
  // The runs 1, 22 and 3 are joined as digits, not added, which gives 1223.
  EXPECT_EQ(RegexHelper::ExtractNumbers("a1b22c3"), 1223);
  EXPECT_THROW(RegexHelper::ExtractNumbers("none"), std::invalid_argument);
  EXPECT_THROW(RegexHelper::ExtractNumbers("9999999999"), std::out_of_range);
}

TEST(RegexHelperTest, MatchesAreInBytesOfUtf8Text) {
  auto m = RegexFindAll("<a href=([^>\\n\\s]+)>(.*?)(</a>)", "ça <a href=x.org>go</a>");
  ASSERT_EQ(m.size(), 1u);
  // The two bytes of "ç", then "a" and the space, fill offsets 0 to 3, so the tag starts at 4. A
  // count in characters would give 3.
  EXPECT_EQ(m[0].start, 4u) << "ç is two bytes";
  EXPECT_EQ(m[0].groups[1], "x.org");
  EXPECT_EQ(m[0].groups[2], "go");
  EXPECT_TRUE(RegexFindAll("(", "text").empty()) << "a broken pattern finds nothing";
}

TEST(CameraSizeAdjusterTest, HeightModeFitsTheReferenceWidth) {
  Kivra::Engine engine;
  auto n = Kivra::Node::Create("Camera");
  auto* cam = n->AddComponent<Kivra::Camera>();
  auto* adjuster = n->AddComponent<CameraSizeAdjuster>();
  ASSERT_EQ(adjuster->m_Camera.Get(), cam) << "taken from its own node";
  adjuster->Adjust({1080, 1920});
  // The size is half the view's height in units: 1920 / 2 / 100 = 9.6.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
  adjuster->Adjust({1080, 2400});
  // At 1080 x 2400 the aspect is 0.45, so a size of 9.6 would show only 2 * 9.6 * 0.45 = 8.64
  // units across. The reference is 10.8 wide, which needs 10.8 / 0.45 / 2 = 12.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 12.0f) << "a narrower screen widens the view to the reference";
  adjuster->m_NeedFit = false;
  adjuster->Adjust({1080, 2400});
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
  adjuster->m_MatchMode = CameraSizeAdjuster::MatchMode::Width;
  adjuster->m_NeedFit = true;
  adjuster->Adjust({1080, 1080});
  // On a square screen the 10.8 units of reference width need a size of just 5.4. The fit then
  // raises it to the 9.6 that shows the full 19.2 units of height.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f) << "5.4 would show less than the reference height";

  auto ui = Kivra::Node::Create("Rect");
  auto* rt = ui->AddComponent<Kivra::RectTransform>();
  rt->SetSizeDelta({200, 50});
  ui->SetPosition({10, 20, 0});
  // The rectangle is 200 wide around x = 10, so its edges lie 100 to each side, at -90 and 110,
  // both at the height of the centre.
  EXPECT_EQ(UGUIHelper::GetLeftEdge(rt), Kivra::Vec2(-90, 20));
  EXPECT_EQ(UGUIHelper::GetRightEdge(rt), Kivra::Vec2(110, 20));
}

}  // namespace
