// The game screen's widgets on their own: the guide mask's mesh, the prop
// buttons' payment views, the idle prop hint's choice, the combo words, the
// tray pulse, the level headers' counters, and the buttons and switches.
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Scene/Node.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "GameScripts/ABTest/ABTestMgr.h"
#include "GameScripts/Constants.h"
#include "GameScripts/Manager/LevelRandomRewardMgr.h"
#include "GameScripts/Manager/UserMgr.h"
#include "GameScripts/SaveData.h"
#include "GameScripts/UIModule/Components/Common/GuideMaskImage.h"
#include "GameScripts/UIModule/Components/Common/MyButton.h"
#include "GameScripts/UIModule/Components/Common/SettingSwitch.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropItem.h"
#include "GameScripts/UIModule/Components/Game/Bottom/PropTips.h"
#include "GameScripts/UIModule/Components/Game/Effects/EncourageWord.h"
#include "GameScripts/UIModule/Components/Game/Effects/GameBoardBreathe.h"
#include "GameScripts/UIModule/Components/Game/Level/NormalLevel.h"
#include "GameScripts/UIModule/Components/Game/Level/PuzzleLevel.h"
#include "GameScripts/Utilities/CPlayerPrefs.h"
#include "support/PlayerDevice.h"

using namespace MainGame;
using TestSupport::PlayerDevice;

namespace {

// The caller receives the owning handle and has to keep it, or the node goes with it. The
// rectangle is added here because the widgets are placed and sized through it.
Kivra::Own<Kivra::Node> UiNode(const char* name, Kivra::Node* parent = nullptr) {
  Kivra::Own<Kivra::Node> n = Kivra::Node::Create(name, parent);
  n->SetLayer(Kivra::kLayerUI);
  n->AddComponent<Kivra::RectTransform>();
  return n;
}

template <class T>
T* Add(Kivra::Own<Kivra::Node>& n) {
  return n->AddComponent<T>();
}

// Members are destroyed in reverse order, so the nodes in keep go first, while the device they
// were made on still exists. Swapping the two fields would turn that round.
struct Widgets : ::testing::Test {
  PlayerDevice device;
  std::vector<Kivra::Own<Kivra::Node>> keep;
  // Returns a plain pointer that stays good until the test ends. When the vector grows it moves
  // the handles, not the nodes, so pointers given out earlier remain valid.
  Kivra::Node* Make(const char* name, Kivra::Node* parent = nullptr) {
    keep.push_back(UiNode(name, parent));
    return keep.back().Get();
  }
};

// The mask's own mesh for a hole between two corners.
Kivra::VertexHelper MaskMesh(GuideMaskImage* mask, Kivra::Vec2 lb, Kivra::Vec2 rt) {
  // The outer rectangle is 1080 by 1920 around zero and stays the same for all calls, so
  // differences between the meshes come from the hole and the mask's own fields.
  mask->outer_lb = {-540, -960};
  mask->outer_rt = {540, 960};
  mask->inner_lb = lb;
  mask->inner_rt = rt;
  Kivra::VertexHelper vh;
  mask->BuildMesh(vh);
  return vh;
}

float HoleRadius(const Kivra::VertexHelper& vh) {
  // The bottom-left fan's start point sits r above the hole's corner.
  return vh.vertices[9].position.y - vh.vertices[8].position.y;
}

}  // namespace

TEST_F(Widgets, TheGuideMaskCutsARoundedHoleAndNeverMakesNaN) {
  auto* mask = Make("Mask")->AddComponent<GuideMaskImage>();
  // The hole used in the loop is 200 wide and 100 high. A larger Radius gives a smaller corner: 10
  // gives 20, which is the width divided by 10, while 1 gives 100. A fan of 0 is expected to be
  // drawn as 1.
  struct Case {
    float radius;
    int fan;
    float expectRadius;
    int expectFan;
  } cases[] = {{10, 6, 20, 6}, {1, 6, 100, 6}, {-3, 6, 100, 6}, {10, 0, 20, 1}};
  for (const Case& c : cases) {
    mask->Radius = c.radius;
    mask->TriangleNum = c.fan;
    // The fields are assigned directly, so the hook that follows loading is called by hand before
    // the mesh is built.
    mask->OnFieldsLoaded();
    const Kivra::VertexHelper vh = MaskMesh(mask, {-100, -50}, {100, 50});
    // Each corner adds a centre, a start point and one vertex for each fan triangle. With a fan of
    // 6 this makes 8 + 4 * 8 = 40 vertices and 8 + 4 * 6 = 32 triangles, hence 96 indices.
    EXPECT_EQ(vh.vertexCount(), 8 + 4 * (2 + c.expectFan)) << c.radius << " " << c.fan;
    EXPECT_EQ(vh.indices.size(), size_t(3 * (8 + 4 * c.expectFan)));
    EXPECT_NEAR(HoleRadius(vh), c.expectRadius, 1e-3) << c.radius;
    if (c.radius < 0) EXPECT_EQ(mask->Radius, 0) << "a negative radius is stored back as 0";
    if (c.fan < 1) EXPECT_EQ(mask->TriangleNum, 1);
  }
  // The last case left the fan at 1, so both fields are put back to an ordinary corner before the
  // next checks.
  mask->Radius = 10;
  mask->TriangleNum = 6;

  // An empty hole: its fans collapse, with finite texture coordinates.
  for (const Kivra::MeshVertex& v : MaskMesh(mask, {0, 0}, {0, 0}).vertices) {
    // With a width and height of zero, a division by the hole's size would give NaN or infinity.
    // isfinite rejects both.
    EXPECT_TRUE(std::isfinite(v.uv.x) && std::isfinite(v.uv.y));
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  }

  mask->ShowHollowOut = false;
  const Kivra::VertexHelper full = MaskMesh(mask, {-100, -50}, {100, 50});
  EXPECT_EQ(full.indices.size(), 6u) << "two triangles, no hole";
}

namespace {
struct Prop {
  PropItem* item;
  Kivra::Node *ads, *coins, *count, *free, *locked;
  // Answers the first active view in this order. If two were active at once, only the earlier one
  // would be named.
  const char* Shown() const {
    if (locked->activeSelf()) return "locked";
    if (free->activeSelf()) return "free";
    if (count->activeSelf()) return "count";
    if (ads->activeSelf()) return "ads";
    if (coins->activeSelf()) return "coins";
    return "none";
  }
};
}  // namespace

TEST_F(Widgets, APropButtonShowsHowItsNextUseIsPaid) {
  Kivra::Node* root = Make("Undo");
  Prop p{root->AddComponent<PropItem>(),
         Make("Ads", root),
         Make("Coins", root),
         Make("Count", root),
         Make("Free", root),
         Make("Locked", root)};
  p.item->ads = Kivra::Ref<Kivra::Node>(p.ads);
  p.item->coins = Kivra::Ref<Kivra::Node>(p.coins);
  p.item->count = Kivra::Ref<Kivra::RectTransform>(p.count->rectTransform());
  p.item->free = Kivra::Ref<Kivra::Node>(p.free);
  p.item->locked = Kivra::Ref<Kivra::Node>(p.locked);
  p.item->canvas = Kivra::Ref<Kivra::CanvasGroup>(root->AddComponent<Kivra::CanvasGroup>());
  p.item->button = Kivra::Ref<MyButton>(root->AddComponent<MyButton>());
  // The price is 100, and the coin rows below lie on both sides of it: 100 coins show the coin
  // view, 99 the advertisement.
  p.item->Init(100, "ic_back", "ic_back_ing");
  SaveData::SetUserCoins(100);
  UserMgr::ResetInstance();

  // The rows follow the order of precedence: locked comes before free, free before an owned count,
  // the count before coins, and the advertisement is left when the coins fall short. The last row
  // shows that a disabled button keeps its view and only stops taking taps.
  struct Case {
    bool unlocked, enable, isFree;
    int cnt, coins;
    const char* shown;
    bool interactable;
  } cases[] = {
      {false, true, true, 5, 500, "locked", false},  // locked even when free or owned
      {true, true, true, 5, 0, "free", true},        // free on its level even when owned
      {true, true, false, 2, 0, "count", true},     {true, true, false, 0, 100, "coins", true},  // exactly the price
      {true, true, false, 0, 99, "ads", true},                                                   // one coin less
      {true, false, false, 0, 100, "coins", false},
  };
  for (const Case& c : cases) {
    SaveData::SetUserCoins(c.coins);
    // The manager is dropped after the coins are saved, so that the next one reads the new amount
    // and not the one from the row before.
    UserMgr::ResetInstance();
    p.item->UpdateState(c.unlocked, c.enable, c.isFree, c.cnt);
    EXPECT_STREQ(p.Shown(), c.shown) << c.unlocked << c.enable << c.isFree << " " << c.cnt << " " << c.coins;
    EXPECT_EQ(p.item->button->interactable, c.interactable);
    EXPECT_EQ(p.item->canvas->alpha, c.interactable ? 1.0f : 0.5f);
  }
  // 99 and 100 are the two sides of the step from two digits to three, where the label has to
  // grow.
  p.item->ShowCountMode(99);
  EXPECT_EQ(p.count->rectTransform()->sizeDelta().x, 54);
  p.item->ShowCountMode(100);
  EXPECT_GE(p.count->rectTransform()->sizeDelta().x, 74) << "wider for three digits";
}

TEST_F(Widgets, TheIdleHintPicksAPropByWhatThePlayerHasAndCanPay) {
  auto* tips = Make("Tips")->AddComponent<PropTips>();
  // The rows fix the limits by neighbouring values. With solve locked, 150 coins bring the shuffle
  // hint and 149 bring none. With solve open, 180 coins are enough for shuffle only, while 200
  // allow either. Level 7 gives no hint even with props and coins in plenty.
  struct Case {
    bool solveUnlocked;
    int level, shuffle, solve, coins;
    bool reward;
    int prop;  // -1: either at random
    const char* state;
  } cases[] = {
      {false, 8, 0, 0, 0, false, PropTips::Shuffle, "free"},
      {false, 9, 1, 0, 0, false, PropTips::Shuffle, "have"},
      {false, 9, 0, 0, 150, false, PropTips::Shuffle, "coin"},
      {false, 9, 0, 5, 0, true, PropTips::Shuffle, "reward"},
      {false, 9, 0, 5, 149, false, 0, ""},
      {true, 12, 3, 3, 0, false, PropTips::Solve, "free"},
      {true, 8, 0, 3, 0, false, PropTips::Shuffle, "free"},
      {true, 20, 1, 1, 0, false, -1, "have"},
      {true, 20, 0, 1, 0, false, PropTips::Solve, "have"},
      {true, 20, 0, 0, 180, false, PropTips::Shuffle, "coin"},
      {true, 20, 0, 0, 200, false, -1, "coin"},
      {true, 20, 0, 0, 0, false, 0, ""},
      {true, 7, 5, 5, 999, true, 0, ""},
  };
  for (const Case& c : cases) {
    CPlayerPrefs::SetBool("solve_unlocked", c.solveUnlocked, true);
    SaveData::SetShuffleCount(c.shuffle);
    SaveData::SetSolveCount(c.solve);
    SaveData::SetUserCoins(c.coins);
    UserMgr::ResetInstance();
    // One PropTips serves all rows, so its counts and its opened props are refreshed before each
    // choice. Otherwise it would choose from the previous row's data.
    tips->UpdatePropCounts();
    tips->UpdatePropOpened(c.level);
    // No advertisement is ready on this machine, so the reward rows need none of the others.
    if (c.reward) continue;
    const auto [prop, state] = tips->ChooseHint();
    // A random pick cannot be fixed in advance, so both props are accepted, but the state must
    // still match.
    if (c.prop < 0)
      EXPECT_TRUE(prop == PropTips::Shuffle || prop == PropTips::Solve);
    else
      EXPECT_EQ(prop, c.prop) << c.level << " " << c.shuffle << c.solve << " " << c.coins;
    EXPECT_EQ(state, c.state) << c.level << " " << c.shuffle << c.solve << " " << c.coins;
  }
}

TEST_F(Widgets, TriplesWithinTheComboWindowCountAndTheThirdShowsAWord) {
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TEST_Combo_814, 2);  // a 3 s window
  auto* words = Make("Encourage")->AddComponent<EncourageWord>();
  auto tripleAfter = [&](double seconds) {
    // The device runs 60 frames to a second, so 2.9 s are 174 frames. Rounding matters because the
    // product may come out just under a whole number, and a plain cast would then lose a frame.
    device.Step(int(std::lround(seconds * 60)));
    words->HandleEncourageWord();
    return words->CallCount();
  };
  words->Reset();
  EXPECT_EQ(tripleAfter(0), 1);
  EXPECT_EQ(tripleAfter(2.9), 2);
  // This triple comes 5.8 s after the first one, yet it counts. The 3 s window is measured from
  // the triple before it and not from the start of the combo.
  EXPECT_EQ(tripleAfter(2.9), 3);
  EXPECT_EQ(tripleAfter(3.1), 1) << "too late: a new combo";
  words->Reset();
  // Only 0.1 s has passed since the last triple, well within the window, so the count of 1 can
  // come only from the reset.
  EXPECT_EQ(tripleAfter(0.1), 1) << "a new board starts a new combo";
  EXPECT_STREQ(EncourageWord::WordFor(3), "good");
  EXPECT_STREQ(EncourageWord::WordFor(7), "unbelievable");
  // Past seven the last word is kept, so a longer combo does not run off the end of the list.
  EXPECT_STREQ(EncourageWord::WordFor(8), "unbelievable");
}

TEST_F(Widgets, TheTrayPulseStartsAfterTwoSecondsAndAStopPutsTheTrayBack) {
  Kivra::Node* tray = Make("Tray");
  auto* breathe = Make("Board")->AddComponent<GameBoardBreathe>();
  breathe->content = Kivra::Ref<Kivra::Node>(tray);
  // The pulse is given the tray's resting scale, and the tray itself is set to the same value, so
  // the checks can measure the swelling from 0.9.
  breathe->Init(Kivra::Vec3(0.9f));
  tray->SetLocalScale(Kivra::Vec3(0.9f));

  breathe->StartBreathingAnimation();
  device.Step(60);
  EXPECT_NEAR(tray->localScale().x, 0.9f, 1e-6) << "nothing in the first 2 s";
  // Together with the first 60 frames this makes 150, or 2.5 s, which is half a second into the
  // pulse.
  device.Step(60 + 30);
  EXPECT_GT(tray->localScale().x, 0.9f + 1e-3) << "swelling";
  // The pulse may reach 3 percent above rest, so 0.9 * 1.03 = 0.927 is the upper bound.
  EXPECT_LE(tray->localScale().x, 0.9f * 1.03f + 1e-4);

  breathe->EndBreathingAnim();
  EXPECT_EQ(tray->localScale(), Kivra::Vec3(1)) << "a stop puts the tray at 1";
  device.Step(120);
  EXPECT_EQ(tray->localScale(), Kivra::Vec3(1));
  EXPECT_FALSE(breathe->Running());

  // Asked for and cancelled within 2 s: it never swells.
  breathe->StartBreathingAnimation();
  breathe->EndBreathingAnimation();
  // Set after the cancel, so the check below starts from 0.9 whatever scale the cancel left
  // behind.
  tray->SetLocalScale(Kivra::Vec3(0.9f));
  // 200 frames are about 3.3 s, past the 2 s delay. A start that was still waiting would have
  // shown itself by then.
  device.Step(200);
  EXPECT_NEAR(tray->localScale().x, 0.9f, 1e-6);
  EXPECT_FALSE(breathe->Running());
  breathe->StartBreathingAnimation();
  EXPECT_TRUE(breathe->Running()) << "asked again, it runs again";
}

TEST_F(Widgets, TheKeyBarCountsDownAndFailsOnlyPast150Seconds) {
  ABTestMgr::S().SetAbTestGroup(ABTestMgr::TestKeyRewardNo, 2);
  Kivra::Node* root = Make("PuzzleLevel");
  auto* bar = root->AddComponent<PuzzleLevel>();
  Kivra::Node* countdown = Make("Countdown", root);
  bar->countdownObj = Kivra::Ref<Kivra::Node>(countdown);
  bar->countdown =
      Kivra::Ref<ZorvFramework::MyMeshText>(Make("Label", countdown)->AddComponent<ZorvFramework::MyMeshText>());
  bar->progressText =
      Kivra::Ref<ZorvFramework::MyMeshText>(Make("Text", root)->AddComponent<ZorvFramework::MyMeshText>());
  device.Step();  // Start: the countdown runs in this group

  LevelRandomRewardInfo info;
  info.level = 40;
  info.count = 6;
  info.current = 2;
  // Half a second short of 150, the time left already reads 00:00, but the box has not failed. The
  // text alone therefore does not tell whether time is up.
  info.time = 149.5f;
  // The info is saved and loaded again as well as passed to the bar, so the manager's record and
  // the bar work from the same numbers.
  CPlayerPrefs::SetRecord(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO, info);
  LevelRandomRewardMgr::S().LoadLevelRandomRewardInfo();
  bar->UpdateInfo(info, false);
  EXPECT_TRUE(bar->TimeMode());
  EXPECT_EQ(bar->countdown->text, "00:00");
  EXPECT_FALSE(bar->Failed());
  EXPECT_EQ(bar->progressText->text, "2/6");

  info.time = 150.5f;
  CPlayerPrefs::SetRecord(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO, info);
  LevelRandomRewardMgr::S().LoadLevelRandomRewardInfo();
  bar->UpdateInfo(info, false);
  EXPECT_TRUE(bar->Failed());
  EXPECT_TRUE(LevelRandomRewardMgr::S().Info()->failed) << "the record keeps the failure";
  // Four more keys would make 2 + 4 = 6 and complete the box, so an unchanged 2 shows that the
  // failure blocks the count.
  bar->RecordKeys(4);
  EXPECT_EQ(LevelRandomRewardMgr::S().Info()->current, 2) << "a failed box counts no more keys";

  // A new build starts from a clean bar; keys are counted with their triple.
  bar->ResetFlags();
  info.time = 10;
  // The failure was also kept in the record, so it is cleared there too and not only in the bar's
  // flags.
  info.failed = false;
  CPlayerPrefs::SetRecord(Constants::KEY_USER_LEVEL_RANDOM_REWARD_INFO, info);
  LevelRandomRewardMgr::S().LoadLevelRandomRewardInfo();
  bar->UpdateInfo(info, true);
  bar->RecordKeys(3);
  // 2 + 3 = 5 of 6, still one short. The single key recorded next completes the box.
  EXPECT_EQ(LevelRandomRewardMgr::S().Info()->current, 5);
  EXPECT_FALSE(bar->NeedShowReward());
  bar->RecordKeys(1);
  EXPECT_TRUE(bar->NeedShowReward()) << "complete in the record, the last key still flying";
}

TEST_F(Widgets, TheLevelHeaderNamesTheLevelAndPlacesItsTextByTheBadge) {
  Kivra::Node* root = Make("NormalLevel");
  auto* header = root->AddComponent<NormalLevel>();
  Kivra::Node* obj = Make("LevelObj", root);
  header->levelObj = Kivra::Ref<Kivra::Node>(obj);
  header->level = Kivra::Ref<ZorvFramework::MyMeshText>(Make("Level", obj)->AddComponent<ZorvFramework::MyMeshText>());
  header->background = Kivra::Ref<Kivra::UIImage>(Make("Badge", obj)->AddComponent<Kivra::UIImage>());
  header->InitView(3, false);
  EXPECT_EQ(header->level->text, "Lv 3");
  EXPECT_FALSE(header->background->node()->activeSelf()) << "a level missing from the difficulty table has no badge";
  EXPECT_EQ(header->level->node()->localPosition(), Kivra::Vec3(0));
  EXPECT_TRUE(obj->activeSelf());
  header->InitView(3, true);
  EXPECT_FALSE(obj->activeSelf()) << "beside the key bar the level number hides";

  auto* cake = Make("CakeLevel")->AddComponent<CakeLevel>();
  cake->count = Kivra::Ref<ZorvFramework::MyMeshText>(Make("Count")->AddComponent<ZorvFramework::MyMeshText>());
  SaveData::SetUserCakeNumber(2);
  SaveData::SetUserCakeNumberMAX(9);
  cake->UpdateCakeNumber();
  EXPECT_EQ(cake->count->text, "2/9");
  cake->UpdatePosition(true);
  EXPECT_EQ(cake->rectTransform()->anchorMin(), Kivra::Vec2(1, 1));
  // The anchor (1, 1) is the parent's top right corner, so the negative offsets move the counter
  // 138 to the left and 194 down from it.
  EXPECT_EQ(cake->rectTransform()->anchoredPosition(), Kivra::Vec2(-138, -194));
  cake->UpdatePosition(false);
  EXPECT_EQ(cake->rectTransform()->anchoredPosition(), Kivra::Vec2(0, -114));
}

TEST_F(Widgets, AButtonRunsItsCallbacksInOrderAndItsPulseStopsWhileHeld) {
  Kivra::Node* node = Make("Button");
  auto* button = node->AddComponent<MyButton>();
  std::vector<int> calls;
  button->AddListener([&] { calls.push_back(1); });
  button->AddListener([&] { calls.push_back(2); });
  // An event without a position is enough, because the handlers are called directly and no hit
  // testing takes place.
  Kivra::PointerEventData tap;
  button->OnPointerClick(tap);
  EXPECT_EQ(calls, (std::vector<int>{1, 2})) << "once each, in the order added";
  button->interactable = false;
  button->OnPointerClick(tap);
  EXPECT_EQ(calls.size(), 2u) << "a button that is not interactable runs nothing";

  // A pulsing button: held down it stands still, released it pulses again.
  Kivra::Node* pulsing = Make("Pulsing");
  auto* idle = pulsing->AddComponent<MyButton>();
  idle->buttonIdle = true;
  // Called by hand after buttonIdle is set, so that the flag is seen when the pulse is set up.
  idle->Awake();
  // The pulse is a component of its own, so its presence on the node tells whether the button is
  // pulsing.
  ASSERT_TRUE(pulsing->GetComponent<MyButtonIdle>());
  device.Step(20);
  EXPECT_LT(pulsing->localScale().x, 1 - 1e-3) << "pulsing";
  idle->OnPointerDown(tap);
  EXPECT_FALSE(pulsing->GetComponent<MyButtonIdle>());
  device.Step(30);
  EXPECT_NEAR(pulsing->localScale().x, 0.95f, 1e-4) << "pressed, and the pulse gone";
  idle->OnPointerUp(tap);
  // The pulse returns only when the release animation has ended, so a few frames have to pass
  // before it is looked for.
  device.Step(7);
  EXPECT_TRUE(pulsing->GetComponent<MyButtonIdle>()) << "released, the pulse comes back";
  // It breathes from 1 again: a whole loop later it stands near 1, not snapped to 0.95.
  device.Step(42 * 2);
  EXPECT_NEAR(pulsing->localScale().x, 1, 0.01f);
  idle->OnPointerDown(tap);
  idle->OnPointerUp(tap);
  idle->OnPointerDown(tap);  // pressed again before the release ended
  // The release needed no more than 7 frames above, so 30 would reveal a pulse brought back by the
  // release that the second press interrupted.
  device.Step(30);
  EXPECT_FALSE(pulsing->GetComponent<MyButtonIdle>()) << "no pulse while held";
}

TEST_F(Widgets, ASwitchFlipsOnceWithinItsAnimationAndCodeSetsItAtOnce) {
  Kivra::Node* node = Make("Switch");
  auto* sw = node->AddComponent<SettingSwitch>();
  Kivra::Node* knob = Make("Point", node);
  sw->point = Kivra::Ref<Kivra::Node>(knob);
  sw->left = Kivra::Ref<Kivra::UIImage>(Make("Left", node)->AddComponent<Kivra::UIImage>());
  sw->right = Kivra::Ref<Kivra::UIImage>(Make("Right", node)->AddComponent<Kivra::UIImage>());
  std::vector<bool> told;
  sw->OnSwitchStateChange.Add(sw, [&](bool on) { told.push_back(on); });
  sw->Init(false);
  // Off puts the knob at x -55 and on at x 55, so the sign of x tells the state.
  EXPECT_EQ(knob->localPosition(), Kivra::Vec3(-55, -4, 0));
  EXPECT_TRUE(told.empty()) << "Init does not tell";

  Kivra::PointerEventData tap;
  sw->OnPointerClick(tap);
  // Three frames are 0.05 s, so the second tap arrives while the knob is still moving and has to
  // be ignored.
  device.Step(3);
  sw->OnPointerClick(tap);  // within the 0.2 s move
  EXPECT_EQ(told, (std::vector<bool>{true})) << "told at once, and only for the first tap";
  device.Step(20);
  EXPECT_TRUE(sw->Enable());
  EXPECT_FALSE(sw->Animating());
  EXPECT_NEAR(knob->localPosition().x, 55, 1e-3);
  // The two pictures cross over with the move: when the switch is on, the left one is opaque and
  // the right one clear.
  EXPECT_NEAR(sw->left->color.a, 1, 1e-3);
  EXPECT_NEAR(sw->right->color.a, 0, 1e-3);

  sw->UpdateEnable(false, true);  // at rest: at once, whatever the second argument says
  EXPECT_FALSE(sw->Enable());
  EXPECT_EQ(knob->localPosition(), Kivra::Vec3(-55, -4, 0));
  EXPECT_EQ(told.size(), 1u) << "code does not tell";
}
