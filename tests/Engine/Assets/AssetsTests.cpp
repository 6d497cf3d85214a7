/*
 * Writes small asset bundles and loose files into a temporary folder, then loads them back through
 * a live engine and its asset manager. The fixture builds the folder, steps frames by hand and
 * records errors that are logged, so a test can check both what a load returns and what it
 * reports. Several tests delete or replace a bundle file after it was scanned or prefetched: a
 * load that still succeeds must have come from memory, and one that fails must name the file. Work
 * on other threads is given real time between frames, because a simulated frame takes almost none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Template.h"

using namespace Kivra;
namespace fs = std::filesystem;

namespace {

// One flat grey picture as PNG bytes. The shade survives encoding and decoding, so a test can
// recognise a picture by its first byte: shade 90 goes in and pixels()[0] is 90.
std::string Png(int w, int h, uint8_t shade) {
  auto bytes = Image(w, h, Color(shade / 255.f, shade / 255.f, shade / 255.f)).EncodePng();
  return std::string(bytes.begin(), bytes.end());
}

// Replaces whatever the file held. The stream is a temporary, so it is flushed and closed by the
// end of the statement and the bytes are on disk when this returns.
void WriteFile(const fs::path& p, std::string_view bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// For literals known to be valid JSON: the parse result is dereferenced without a check.
Value J(std::string_view text) { return *Json::Parse(text); }

// An assets folder like the packer's: two bundles and some built-in files.
struct AssetsTest : ::testing::Test {
  // The process id keeps test processes that run side by side out of each other's folders. Tests
  // within one process share the path, which is why the constructor clears it first.
  fs::path root = fs::temp_directory_path() / ("kivra_assets_" + std::to_string(::getpid()));
  Engine engine;
  Assets* assets = nullptr;
  // Messages logged at Error level or above, oldest first. Tests read back() for the latest and
  // clear() it before counting.
  std::vector<std::string> errors;
  int hook = 0;

  AssetsTest() {
    fs::remove_all(root);
    std::vector<BundleItem> ui;
    ui.push_back({"ui", AssetKind::Atlas, J(R"({"sprites": ["btn_green", "btn_blue"]})"), Png(64, 32, 200)});
    // A sprite entry carries no bytes of its own, just a rectangle in the atlas. This one is the
    // left 32 of 64 pixels over the full height, so its uv runs from 0 to 32/64 = 0.5 across and
    // to 32/32 = 1 up.
    ui.push_back({"btn_green", AssetKind::Sprite,
                  J(R"({"atlas": "ui", "rect": [0, 0, 32, 32], "pivot": [0.5, 0], "border": [4, 4, 4, 4]})"), ""});
    ui.push_back({"btn_blue", AssetKind::Sprite, J(R"({"atlas": "ui", "rect": [32, 0, 32, 32]})"), ""});
    WriteFile(root / "export_bundles/ui/atlas", WriteBundle("ui/atlas", {}, ui));

    std::vector<BundleItem> data;
    for (int i = 1; i <= 8; ++i)
      data.push_back({"level" + std::to_string(i), AssetKind::Binary, {}, "level bytes " + std::to_string(i)});
    data.push_back({"reward_configs", AssetKind::Text, {}, R"([{"level": 1}])"});
    data.push_back({"bg_forest", AssetKind::Texture, J(R"({"pivot": [0.5, 0.5]})"), Png(108, 192, 90)});
    data.push_back({"HomePanel", AssetKind::Template, J(R"({"file": "content/templates/HomePanel.json"})"),
                    R"({"name": "HomePanel", "children": [{"name": "Title"}]})"});
    WriteFile(root / "export_bundles/main/data", WriteBundle("main/data", {"ui/atlas"}, data));

    WriteFile(root / "Resources/Config/AppConfig.json", R"({"appMode": "DebugMode"})");
    WriteFile(root / "Resources/UI/UIRoot.json", R"({"name": "UIRoot"})");
    // Lists UI/UIRoot as a Template. Config/AppConfig.json has no entry here, and the first test
    // still loads it, as a TextAsset.
    WriteFile(root / "resources.json", R"({"UI/UIRoot": {"file": "UI/UIRoot.json", "kind": "Template"}})");

    // The engine holds the object and the fixture keeps a plain pointer, valid as long as the
    // engine member lives. Static calls such as Instantiate("HomePanel") are handed no Assets, so
    // it has to be adopted before a test makes them.
    assets = engine.AdoptSingleton(std::make_shared<Assets>(root.string()));
    Log::SetEcho(false);
    // The hook captures this and appends to errors, so it must be gone before the fixture's
    // members are.
    hook = Log::AddHook([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Error) errors.emplace_back(m);
    });
  }
  ~AssetsTest() override {
    // The destructor body runs before members are destroyed. Errors is destroyed before engine, so
    // a hook left in place could write to a dead vector if the engine logged while shutting down.
    Log::RemoveHook(hook);
    Log::SetEcho(true);
    fs::remove_all(root);
  }
  // Advances simulated time without sleeping: 60 frames are one game second but may pass in
  // moments of real time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
  }
};
}  // namespace

TEST_F(AssetsTest, NamesAreOneCaseInsensitiveSpaceOverKinds) {
  EXPECT_EQ(assets->KindOf("BTN_GREEN"), AssetKind::Sprite);
  EXPECT_EQ(assets->KindOf("Level3"), AssetKind::Binary);
  EXPECT_EQ(assets->KindOf("homepanel"), AssetKind::Template);
  EXPECT_FALSE(assets->Contains("nope"));

  Sprite green = assets->LoadSprite("Btn_Green");
  ASSERT_TRUE(green);
  EXPECT_EQ(green.size, Vec2(32, 32));
  EXPECT_EQ(green.border, Vec4(4));
  EXPECT_EQ(green.uvMax, Vec2(0.5f, 1)) << "the left half of the atlas";
  EXPECT_EQ(green.texture->width(), 64);
  Own<Object> asset = assets->Load("btn_green");
  EXPECT_EQ(AssetKindOf(asset.Get()), AssetKind::Sprite) << "kinds are testable";
  // Holds because asset above is still alive; the second load finds that object instead of making
  // another.
  EXPECT_EQ(assets->Load("btn_green").Get(), asset.Get()) << "the same object while someone holds it";
  EXPECT_EQ(assets->LoadSprite("btn_blue").texture, green.texture) << "one atlas, one texture";
  EXPECT_EQ(assets->Load<SpriteAtlas>("ui")->size(), 2u);
  // Asking for the wrong type gives null quietly: the check at the end of this test still expects
  // no logged error.
  EXPECT_FALSE(assets->Load<Texture>("btn_green"));
  // A standalone texture is a whole sprite too, with its baked pivot.
  Sprite bg = assets->LoadSprite("bg_forest");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg.size, Vec2(108, 192));
  EXPECT_EQ(AssetKindOf(assets->Load("bg_forest").Get()), AssetKind::Texture);

  EXPECT_EQ(Resources::Load<TextAsset>("config/appconfig")->text(), R"({"appMode": "DebugMode"})");
  Own<Node> uiRoot = Resources::Load<Template>("UI/UIRoot")->Instantiate();
  ASSERT_TRUE(uiRoot);
  EXPECT_EQ(uiRoot->name(), "UIRoot");
  EXPECT_TRUE(Instantiate("HomePanel")->Find("Title"));
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AssetsTest, SpritesAndInstancesOutliveWhatLoadedThem) {
  Own<AssetBundle> bundle = AssetBundle::LoadFromFile(assets->BundlePath("ui/atlas"));
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"btn_blue", "btn_green", "ui"}));
  // The sprite is copied out and the asset it came from is released at the end of the statement,
  // so from here the copy keeps the texture alive by itself.
  Sprite sprite = bundle->LoadAsset<SpriteAsset>("btn_green")->sprite();
  Own<Node> panel = Instantiate("HomePanel");
  bundle->Unload(true);
  bundle.Reset();
  assets->SetRoot((root / "elsewhere").string());  // drops every cache
  ASSERT_TRUE(sprite.texture);
  // Four bytes a pixel, so 64 x 32 x 4 = 8192 bytes. Reading them shows the pixels themselves
  // survived the unload, not just the handle.
  EXPECT_EQ(sprite.texture->pixels().size(), 64u * 32u * 4u);
  EXPECT_TRUE(panel->Find("Title"));
}

TEST_F(AssetsTest, TenAsyncLoadsCompleteInTheRoutinesPhaseAFrameLaterOrMore) {
  std::string phase;
  engine.AddPhaseHook(FramePhase::Update, [&] { phase = "update"; });
  // The -1000 puts this marker ahead of the completions in the same phase. If it ran after them,
  // they would record "update".
  engine.AddPhaseHook(FramePhase::Routines, [&] { phase = "routines"; }, -1000);
  engine.AddPhaseHook(FramePhase::Animation, [&] { phase = "animation"; });

  const char* names[] = {"level1", "level2",         "level3",    "level4",   "level5",
                         "level6", "reward_configs", "bg_forest", "btn_blue", "HomePanel"};
  std::vector<Own<AssetRequest>> requests;
  std::vector<std::string> seenIn;
  for (auto* n : names) {
    requests.push_back(assets->LoadAsync(n));
    requests.back()->OnDone([&](AssetRequest&) { seenIn.push_back(phase); });
  }
  // Callers may therefore attach OnDone right after LoadAsync without missing the completion, as
  // the loop above does.
  for (auto& r : requests) EXPECT_FALSE(r->isDone()) << "never within the call";
  Frames(1);
  // Workers may still be decoding; give them real time, not frames.
  for (int i = 0; i < 500 && assets->pendingCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    Frames(1);
  }
  ASSERT_EQ(seenIn.size(), 10u);
  for (auto& p : seenIn) EXPECT_EQ(p, "routines");
  for (size_t i = 0; i < requests.size(); ++i) EXPECT_TRUE(requests[i]->ok()) << names[i] << requests[i]->error();
  // Indices follow names: 0 is level1, 7 is bg_forest, 8 is btn_blue. A Binary entry is read as a
  // TextAsset too.
  EXPECT_EQ(requests[0]->As<TextAsset>()->text(), "level bytes 1");
  EXPECT_EQ(requests[7]->As<Texture>()->height(), 192);
  // btn_blue starts at x = 32 of the 64 pixel atlas, and 32/64 = 0.5.
  EXPECT_EQ(requests[8]->As<SpriteAsset>()->sprite().uvMin.x, 0.5f);

  // A routine awaits one like any signal.
  Own<AssetRequest> late = assets->LoadAsync("level8");
  bool resumed = false;
  // The lambda captures nothing on purpose of lifetime: captures would live in the temporary
  // closure, which dies with this statement, while parameters are copied into the coroutine's
  // frame. The flag is a pointer, so resumed must outlive the routine.
  [](Own<AssetRequest> r, bool* flag) -> Task<> {
    co_await WaitFor(r->signal());
    *flag = r->ok();
  }(late, &resumed);
  for (int i = 0; i < 500 && !resumed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(AssetsTest, ABundleUnchangedSinceTheScanOpensAtOnceAndAChangedOneIsReadAgain) {
  ASSERT_TRUE(assets->Contains("level1"));  // scanned
  // Loading by file path, yet the scan has already read this bundle's index, so no worker is
  // needed.
  Own<AssetRequest> same = AssetBundle::LoadFromFileAsync(assets->BundlePath("main/data"));
  ASSERT_TRUE(same->isDone()) << "nothing to read: answered in the call";
  ASSERT_TRUE(same->ok());
  EXPECT_TRUE(same->As<AssetBundle>()->Contains("level8"));

  const std::string path = assets->BundlePath("ui/atlas");
  WriteFile(path, WriteBundle("ui/atlas", {}, {{"fresh", AssetKind::Text, {}, "new since the scan"}}));
  Own<AssetRequest> changed = AssetBundle::LoadFromFileAsync(path);
  EXPECT_FALSE(changed->isDone()) << "read on a worker, done on a later frame";
  for (int i = 0; i < 500 && !changed->isDone(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  ASSERT_TRUE(changed->ok()) << changed->error();
  EXPECT_TRUE(changed->As<AssetBundle>()->Contains("fresh"));
  // The new file replaces the old index rather than adding to it, so names from before are gone.
  EXPECT_FALSE(changed->As<AssetBundle>()->Contains("btn_green"));
}

TEST_F(AssetsTest, ARemovedBundleFileFailsCleanly) {
  ASSERT_TRUE(assets->Contains("level1"));  // catalogued while the file was there
  const std::string path = assets->BundlePath("main/data");
  fs::remove(path);

  Own<AssetRequest> byName = assets->LoadAsync("level1");
  Own<AssetRequest> file = AssetBundle::LoadFromFileAsync(path);
  int fired = 0;
  byName->OnDone([&](AssetRequest&) { ++fired; });
  for (int i = 0; i < 500 && assets->pendingCount() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    Frames(1);
  }
  // Extra frames after the queue has emptied, so a completion that fired twice would show in the
  // count.
  Frames(3);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(byName->isDone());
  EXPECT_FALSE(byName->ok());
  EXPECT_NE(byName->error().find(path), std::string::npos) << byName->error();
  EXPECT_FALSE(file->ok());
  EXPECT_NE(file->error().find(path), std::string::npos);
  // The synchronous path fails the same way: null for the caller and an error in the log, which
  // the last check reads.
  EXPECT_FALSE(assets->Load("reward_configs"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find(path), std::string::npos);
}

TEST_F(AssetsTest, DamagedBundlesAndPicturesAreErrorsNamingTheFile) {
  const std::string good =
      WriteBundle("x", {}, {{"a", AssetKind::Text, {}, "hello"}, {"pic", AssetKind::Texture, {}, Png(4, 4, 1)}});
  struct Case {
    const char* what;
    std::string bytes;
    // Null means the bundle must not open at all. Otherwise it must open, and the damage shows
    // when this entry is loaded.
    const char* load;  // an entry to load, when the index survives
  };
  std::string flipped = good;
  // One changed bit in the payload leaves the index readable, so the bundle opens and loading "a"
  // is what fails.
  flipped[32] ^= 1;  // the first payload byte
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string badPicture = WriteBundle("x", {}, {{"pic", AssetKind::Texture, {}, "not a picture"}});
  std::string badIndex = good;
  badIndex[badIndex.size() - 3] ^= 0x40;
  const Case cases[] = {
      {"truncated", good.substr(0, 20), nullptr},
      {"cut before its index", good.substr(0, good.size() - 10), nullptr},
      {"not a bundle", badMagic, nullptr},
      {"index damaged", badIndex, nullptr},
      {"payload damaged", flipped, "a"},
      {"picture damaged", badPicture, "pic"},
      {"empty", "", nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = root / "damaged" / "bundle";
    WriteFile(file, c.bytes);
    std::string error;
    Own<AssetBundle> b = AssetBundle::LoadFromFile(file.string(), &error);
    if (c.load) {
      ASSERT_TRUE(b) << error;
      // Errors pile up across the cases; clearing here makes the count of one below belong to this
      // load alone.
      errors.clear();
      EXPECT_FALSE(b->LoadAsset(c.load));
      ASSERT_EQ(errors.size(), 1u);
      // From here both kinds of failure are checked alike, whether the message came through the
      // out parameter or the log.
      error = errors.front();
    } else {
      EXPECT_FALSE(b);
    }
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
  }
}

TEST_F(AssetsTest, PrefetchedPicturesAreDecodedAheadAndTakenOnceByTheLoad) {
  // A screen naming an atlas's sprite and two textures, one in its own bundle.
  std::vector<BundleItem> screens;
  screens.push_back({"ShopPanel",
                     AssetKind::Template,
                     {},
                     R"({"name": "ShopPanel", "components": [{"type": "Image", "sprite": "btn_green"}],
                         "children": [{"name": "Bg", "components": [{"type": "RawImage", "texture": "bg_forest"}]},
                                      {"name": "Coin", "components": [{"type": "Image", "sprite": "coin"}]}]})"});
  screens.push_back({"coin", AssetKind::Texture, {}, Png(8, 8, 30)});
  WriteFile(root / "export_bundles/main/screens", WriteBundle("main/screens", {"ui/atlas", "main/data"}, screens));
  // The constructor's Assets predates the new bundle. Setting the same root again drops the
  // caches, so the new file is found.
  assets->SetRoot(root.string());
  // Waiting and stepping alternate because the work comes in stages: the template has to be read
  // before the pictures it names are known.
  auto settle = [&] {
    for (int i = 0; i < 6; ++i) {
      assets->WaitForWorkers(2.0);
      Frames(1);
    }
  };
  assets->Prefetch("shoppanel");
  // An unknown name is ignored: nothing stays pending and no error is logged.
  assets->Prefetch("nothing of that name");
  settle();
  EXPECT_EQ(assets->pendingCount(), 0u);

  // Decoded already: the files are no longer read.
  for (const char* bundle : {"ui/atlas", "main/data", "main/screens"}) fs::remove(assets->BundlePath(bundle));
  Sprite green = assets->LoadSprite("btn_green");
  Own<Texture> bg = assets->LoadTexture("bg_forest");
  Own<Texture> coin = assets->LoadTexture("coin");
  ASSERT_TRUE(green && bg && coin) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(green.texture->width(), 64);
  EXPECT_EQ(bg->pixels()[0], 90);
  EXPECT_EQ(coin->pixels()[0], 30);
  EXPECT_TRUE(errors.empty()) << errors.front();

  // Taken once: loaded again after it died, the picture is read from its file.
  bg.Reset();
  // The prefetched pixels went to the first load, and that texture died with the Reset, so this
  // load turns to the deleted file and fails.
  EXPECT_FALSE(assets->LoadTexture("bg_forest"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find(assets->BundlePath("main/data")), std::string::npos) << errors.back();
}

TEST_F(AssetsTest, PrefetchedSoundsAndAnimationDocumentsAreReadAheadAndNamedPicturesWait) {
  // A mono 16-bit WAV of 100 frames of silence.
  std::string wav = "RIFF";
  // Appends the lowest bytes first, as WAV requires: put(16000, 4) is 0x3E80 and gives 80 3E 00
  // 00.
  auto put = [&wav](uint32_t x, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(char(x >> (8 * i)));
  };
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 100 frames
  // of 2 bytes.
  put(36 + 200, 4);
  wav += "WAVEfmt ";
  put(16, 4);     // the format's size
  put(1, 2);      // PCM
  put(1, 2);      // mono
  put(8000, 4);   // frames a second
  put(16000, 4);  // bytes a second
  put(2, 2);      // bytes a frame
  put(16, 2);     // bits a sample
  wav += "data";
  put(200, 4);
  wav.append(200, '\0');
  // A screen naming a document and a template, which names another
  // document and a picture.
  std::vector<BundleItem> screens;
  // Children refer to assets by their plain name here: Screen leads to hand and Bar, and Bar in
  // turn to fx and bar_bg.
  screens.push_back(
      {"Screen", AssetKind::Template, {}, R"({"name": "Screen", "children": [{"name": "hand"}, {"name": "Bar"}]})"});
  screens.push_back(
      {"Bar", AssetKind::Template, {}, R"({"name": "Bar", "children": [{"name": "fx"}, {"name": "bar_bg"}]})"});
  screens.push_back({"hand", AssetKind::Clip, {}, R"({"bones": [{"name": "root"}]})"});
  screens.push_back({"fx", AssetKind::Clip, {}, R"({"slots": []})"});
  screens.push_back({"bar_bg", AssetKind::Texture, {}, Png(8, 8, 30)});
  screens.push_back({"tap", AssetKind::Audio, {}, wav});
  WriteFile(root / "export_bundles/main/screens", WriteBundle("main/screens", {}, screens));
  assets->SetRoot(root.string());
  assets->Prefetch("screen");
  assets->Prefetch("tap");
  for (int i = 0; i < 6; ++i) {
    assets->WaitForWorkers(2.0);
    Frames(1);
  }

  fs::remove(assets->BundlePath("main/screens"));
  auto hand = assets->Load<DataAsset>("hand");
  // Reached through Bar, one template deeper than the one prefetched, and still read ahead.
  auto fx = assets->Load<DataAsset>("fx");
  auto tap = assets->Load<AudioClip>("tap");
  ASSERT_TRUE(hand && fx && tap) << (errors.empty() ? "" : errors.front());
  EXPECT_EQ(hand->data(), J(R"({"bones": [{"name": "root"}]})"));
  EXPECT_EQ(fx->data(), J(R"({"slots": []})"));
  EXPECT_EQ(tap->frames(), 100);
  EXPECT_EQ(tap->samples().size(), 100u);
  // Has to come before the bar_bg load, which is meant to log an error.
  EXPECT_TRUE(errors.empty()) << errors.front();
  // The picture of a template the screen names was not decoded.
  EXPECT_FALSE(assets->LoadTexture("bar_bg"));
  EXPECT_FALSE(errors.empty());
}

TEST_F(AssetsTest, PrefetchedPixelsNobodyTakesAreLetGo) {
  assets->Prefetch("bg_forest");
  for (int i = 0; i < 3; ++i) {
    assets->WaitForWorkers(2.0);
    Frames(1);
  }
  fs::remove(assets->BundlePath("main/data"));
  // At 1/60 s a frame this is just over 5 simulated seconds in which nothing claims the pixels.
  // Without it the load below would succeed from memory, as in the picture test above.
  Frames(301);
  EXPECT_FALSE(assets->LoadTexture("bg_forest"));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.back().find(assets->BundlePath("main/data")), std::string::npos) << errors.back();
}
