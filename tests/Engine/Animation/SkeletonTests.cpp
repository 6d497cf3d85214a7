/*
 * Plays animations on a small skeleton parsed from JSON and checks the bones, the slot
 * attachments, the mesh and the order in which track listeners are called. The fixture first
 * installs a sprite lookup over its own atlas, then parses the data and hands it to a
 * SkeletonGraphic. Tests set or queue entries on track 0, advance the clock by frames, and compare
 * bone values with the keys in the data. Listener calls gather as strings in a shared log, so that
 * order can be compared as a whole.
 */
#include "Engine/Animation/Skeleton/SkeletonGraphic.h"
#include "Engine/Core/BlockPool.h"
#include "Engine/UI/Graphics/UIDrawList.h"
#include "Engine/UI/UIFixture.h"

using namespace Kivra;

namespace {
// A chest: a base, a lid on its own bone, a cup shown in a slot.
constexpr const char* kChest = R"({
  "bones": [{"name": "root"}, {"name": "lid", "parent": "root", "y": 40}, {"name": "img", "parent": "root", "x": 30}],
  "slots": [{"name": "base", "bone": "root", "attachment": "base"},
            {"name": "lid", "bone": "lid", "attachment": "lid"},
            {"name": "icon_cup", "bone": "img", "attachment": "cup"}],
  "skins": {
    "default": {"base": {"base": {"region": "chest_base", "width": 100, "height": 60}},
                "lid": {"lid": {"region": "chest_lid", "width": 100, "height": 20}},
                "icon_cup": {"cup": {"region": "cup", "width": 40, "height": 40}}},
    "WOOD": {"lid": {"lid": {"region": "wood_lid", "width": 100, "height": 20}}}
  },
  "events": {"uiAnim": {"int": 7}},
  "animations": {
    "open": {"bones": {"lid": {"rotate": [[0, 0], [0.5, -90]], "translate": [[0, [0, 0]], [0.5, [0, 20]]]}},
             "slots": {"icon_cup": {"color": [[0, "#ffffffff"], [0.5, "#ffffff00"]]}},
             "events": [{"time": 0.3, "name": "uiAnim"}]},
    "idle": {"bones": {"img": {"translate": [[0, [0, 0]], [0.5, [0, 10]], [1, [0, 0]]]}}},
    "hide": {"slots": {"lid": {"attachment": [[0, null]]}}, "duration": 0.2}
  },
  "mix": {"default": 0, "pairs": [["idle", "open", 0.2]]}
})";

struct SkeletonTest : Testing::UIFixture {
  // The region names and sizes match those the skeleton's skins ask for, so a quad and its picture
  // have the same proportions.
  Own<SpriteAtlas> atlas =
      SpriteAtlas::Create(Texture::Blank(256, 256, TextureFormat::Rgba8), {{"chest_base", {0, 0, 100, 60}},
                                                                           {"chest_lid", {0, 60, 100, 20}},
                                                                           {"cup", {100, 0, 40, 40}},
                                                                           {"wood_lid", {0, 80, 100, 20}}});
  Own<SkeletonData> data;
  Own<Node> chest;
  SkeletonGraphic* skel = nullptr;
  std::vector<std::string> log;

  SkeletonTest() {
    // The lookup captures this, and the settings it is stored in are reached from outside the
    // fixture, so the destructor has to take it out again.
    AnimationAssets().sprite = [this](std::string_view name) { return atlas->Get(name); };
    std::string error;
    data = SkeletonData::FromJson(kChest, &error, "chest");
    EXPECT_TRUE(data) << error;
    chest = Box("chest", root.Get(), {200, 200});
    skel = chest->AddComponent<SkeletonGraphic>();
    skel->skeletonData = data;
  }
  ~SkeletonTest() override { AnimationAssets().sprite = nullptr; }
  // Attached after SetAnimation has returned, yet it still hears start, because an entry starts in
  // a later frame. Call it before any frame runs, or start is missed.
  void Listen(TrackEntry* e) {
    e->start.Add(chest.Get(), [this](TrackEntry* t) { log.push_back(std::string(t->name()) + ".start"); });
    e->complete.Add(chest.Get(), [this](TrackEntry* t) { log.push_back(std::string(t->name()) + ".complete"); });
    e->end.Add(chest.Get(), [this](TrackEntry* t) { log.push_back(std::string(t->name()) + ".end"); });
    e->event.Add(chest.Get(), [this](TrackEntry* t, const SkeletonEvent& ev) {
      log.push_back(std::string(t->name()) + "." + std::string(ev.name()) + "=" + std::to_string(ev.intValue));
    });
  }
  // The result of FindBone is used unchecked, so the name must be a bone of the data.
  Bone& B(const char* name) { return *skel->skeleton()->FindBone(name); }
  void Run(double seconds) {
    const double until = engine.clock.timeExact() + seconds - 1e-6;
    while (engine.clock.timeExact() < until) Frames();
  }
};
}  // namespace

TEST_F(SkeletonTest, TracksPlayAnimationsWithEventsAndCompletions) {
  EXPECT_FLOAT_EQ(*data->FindAnimation("open")->EventTime("uiAnim"), 0.3f) << "event times can be read";
  EXPECT_FALSE(data->FindAnimation("open")->EventTime("nothing"));
  Listen(skel->state()->SetAnimation(0, "open", false));
  Run(0.25);
  EXPECT_NEAR(B("lid").WorldRotation(), -45, 1);
  // Halfway to the key at 0.5 s the lid has turned half of -90 and risen 10 of its 20, on top of
  // the 40 its bone is set up at.
  EXPECT_NEAR(B("lid").worldY, 50, 0.5);
  Run(0.3);
  // The event carries 7 from its definition in the data, as the key in "open" gives no number. By
  // 0.55 s both the event at 0.3 and the end at 0.5 have passed.
  EXPECT_EQ(log, (std::vector<std::string>{"open.start", "open.uiAnim=7", "open.complete"}));
  EXPECT_NEAR(B("lid").WorldRotation(), -90, 1e-3) << "holds its last frame";
  log.clear();
  Listen(skel->state()->SetAnimation(0, "idle", true));
  Run(2.05);
  // The pair in the data mixes idle into open, not the reverse, so the default mix of 0 applies
  // here and open ends before idle starts. Idle's last key is at 1 s, so 2.05 s holds two rounds.
  EXPECT_EQ(log, (std::vector<std::string>{"open.end", "idle.start", "idle.complete", "idle.complete"}))
      << "a loop completes each time round";
  // An unknown name gives no entry and one logged error.
  EXPECT_FALSE(skel->state()->SetAnimation(0, "missing", false));
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();
}

TEST_F(SkeletonTest, AHandleToAnEndedEntryStaysDeadWhenANewEntryTakesItsMemory) {
  Ref<TrackEntry> first = skel->state()->SetAnimation(0, "open", false);
  ASSERT_TRUE(first);
  // Kept just to compare addresses; it must not be dereferenced once the entry has ended.
  TrackEntry* raw = first.Raw();
  skel->state()->SetAnimation(0, "idle", true);  // open never started: it ends at once
  EXPECT_FALSE(first);
  bool reused = false;
  for (int i = 0; i < 4; ++i) {
    TrackEntry* e = skel->state()->SetAnimation(0, i % 2 ? "idle" : "open", false);
    // A new entry at the old address is the case that matters: the handle must not come alive
    // again because its memory is in use.
    reused = reused || e == raw;
    Run(0.05);
    EXPECT_FALSE(first);
    EXPECT_EQ(first.Get(), nullptr);
  }
  // Without kept blocks the address of a new entry is up to the allocator, so reuse can't be
  // demanded.
  if (BlockPool::kKeepsBlocks) EXPECT_TRUE(reused) << "ended entries' memory is given to new ones";
}

TEST_F(SkeletonTest, QueuedAndMixedEntries) {
  auto* state = skel->state();
  Listen(state->SetAnimation(0, "hide", false));
  // With a delay of 0 the entry waits for the end of hide, which the data sets to 0.2 s though its
  // one key is at 0.
  Listen(state->AddAnimation(0, "idle", true, 0));
  Run(0.1);
  EXPECT_EQ(skel->skeleton()->FindSlot("lid")->attachment, nullptr);
  Run(0.15);
  EXPECT_EQ(state->GetCurrent(0)->name(), "idle") << "took over at the end of hide";
  EXPECT_EQ(log, (std::vector<std::string>{"hide.start", "hide.complete", "hide.end", "idle.start"}));
  // Gives idle time to play, so that there is a running entry to mix from. Idle doesn't move the
  // lid, which stays at 0 degrees.
  Run(0.6);
  // From idle to open mixes over 0.2 s (the data's pair).
  state->SetAnimation(0, "open", false);
  Run(0.1);
  // Open alone would be at -90 * 0.1 / 0.5 = -18 here, and the mix is at 0.1 of 0.2 s, so the lid
  // should be near -9.
  const float mid = B("lid").WorldRotation();
  EXPECT_LT(mid, -2);
  EXPECT_GT(mid, -18) << "half mixed into open's -18 at 0.1 s";
  Run(0.2);
  // The mix is over, so open counts in full: -90 * 0.3 / 0.5 = -54.
  EXPECT_NEAR(B("lid").WorldRotation(), -54, 2);
}

TEST_F(SkeletonTest, SkinsSlotSpritesAndTheMesh) {
  skel->state();  // built
  Frames();
  const auto& mesh = skel->mesh();
  // Vertices follow the order of the slots, four to each: the base has 0 to 3, the lid 4 to 7 and
  // the cup 8 to 11. The indices below rely on it.
  ASSERT_EQ(mesh.vertices.size(), 12u) << "three quads";
  EXPECT_NEAR(mesh.vertices[4].position.y, 30, 1e-3) << "the lid's lower edge: bone at 40, 20 high";
  EXPECT_EQ(mesh.parts.front().texture, atlas->texture());

  // WOOD defines the lid alone; the base and the cup still come from the default skin.
  ASSERT_TRUE(skel->SetSkin("WOOD"));
  const Sprite wood = atlas->Get("wood_lid");
  EXPECT_NEAR(skel->mesh().vertices[4].uv.y, wood.UvAt({0, 0}).y, 1e-5) << "the lid from the wood skin";

  Sprite trophy = Sprite::Of(Texture::Blank(16, 16, TextureFormat::Rgba8), "trophy");
  ASSERT_TRUE(skel->SetSlotSprite("icon_cup", trophy));
  const auto& swapped = skel->mesh();
  ASSERT_EQ(swapped.parts.size(), 2u) << "the replaced picture draws with its own texture";
  EXPECT_EQ(swapped.parts.back().texture, trophy.texture.Get());
  // The cup's bone is at x 30 and its box is 40 wide, so the left edge is at 10. The 16 pixel
  // picture is stretched to that box.
  EXPECT_NEAR(swapped.vertices[8].position.x, 10, 1e-3) << "in the box of the cup it replaces";
  EXPECT_FALSE(skel->SetSlotSprite("nowhere", trophy));
  EXPECT_EQ(errors.size(), 1u);
  errors.clear();

  ui.BuildDrawList();
  EXPECT_EQ(ui.stats.lastGraphics, 1u);
  // Counted after the first draw list, so that the first build of the mesh isn't taken for a
  // rebuild.
  const uint64_t built = ui.stats.meshRebuilds;
  skel->freeze = true;
  Frames(5);
  EXPECT_EQ(ui.stats.meshRebuilds, built) << "a still skeleton makes no triangles";
}

TEST_F(SkeletonTest, FirstFramePoseAndBoneFollowers) {
  // Moved off the centre, so that a follower using the bone's place within the skeleton, not in
  // the world, would be 100 out.
  chest->rectTransform()->SetAnchoredPosition({100, 0});
  auto icon = Box("icon", root.Get(), {40, 40});
  auto* follower = icon->AddComponent<BoneFollower>();
  follower->skeletonGraphic = skel;
  follower->boneName = "img";
  skel->state()->SetAnimation(0, "idle", true);
  Run(0.5);
  const Vec3 bone = *skel->BoneWorldPosition("img");
  EXPECT_NEAR(icon->position().x, bone.x, 1e-3);
  EXPECT_NEAR(icon->position().y, bone.y, 1e-3);
  EXPECT_NEAR(icon->position().y - chest->position().y, 10, 0.5) << "idle lifts the bone by 10";

  ASSERT_TRUE(skel->PoseAt("open", 0.25f));
  EXPECT_EQ(skel->state()->GetCurrent(0), nullptr) << "no track plays";
  EXPECT_NEAR(B("lid").WorldRotation(), -45, 1e-3);
  // Idle had raised this bone by 10 and open has no key for it, so a pose laid over the old one
  // would leave it up.
  EXPECT_NEAR(B("img").worldY, 0, 1e-4) << "the setup pose under it";
}

TEST_F(SkeletonTest, DataErrorsNameTheProblem) {
  struct Bad {
    const char* json;
    const char* mentions;
  };
  // Each input breaks one rule, and its message must mention the part at fault as well as the
  // skeleton's name. A translate key with a single number, for one, has to say that 2 numbers are
  // needed.
  const Bad bad[] = {
      {R"({"bones": []})", "bones"},
      {R"({"bones": [{"name": "a", "x": "left"}]})", "a bone.x"},
      {R"({"bones": [{"name": "a"}], "events": {"e": {"float": "half"}}})", "event \"e\".float"},
      {R"({"bones": [{"name": "a", "parent": "b"}]})", "parent"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "\"x\""},
      {R"({"bones": [{"name": "a"}], "animations": {"go": {"events": [{"name": "e", "time": 0}]}}})", "event"},
      {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"spin": [[0, 1]]}}}}})", "spin"},
      {R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"translate": [[0, 1]]}}}}})", "2 numbers"},
  };
  for (auto& b : bad) {
    std::string error;
    EXPECT_FALSE(SkeletonData::FromJson(b.json, &error, "sk")) << b.json;
    EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    EXPECT_NE(error.find("skeleton \"sk\""), std::string::npos) << error;
  }
}

TEST_F(SkeletonTest, ListenerDestroyingItsSkeletonIsSafe) {
  Ref<Node> weak(chest.Get());
  auto* entry = skel->state()->SetAnimation(0, "hide", false);
  Node* raw = chest.Get();
  // Hide completes at 0.2 s, so the node goes in the middle of the skeleton's own update, and the
  // frames up to 0.5 s run without it. The skel pointer is dead from then on.
  entry->complete.Add(raw, [raw](TrackEntry*) { raw->DestroyImmediate(); });
  chest.Reset();  // the scene holds it alone now
  Run(0.5);
  EXPECT_FALSE(weak);
}
