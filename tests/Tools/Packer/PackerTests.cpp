/*
 * Packs a small made-up game and loads the result through the engine's own asset classes, so that
 * writer and reader are tested against each other. The fixture's constructor writes the inputs; a
 * test may then change them, calls Pack, and checks the report, the files under out or the assets
 * loaded from there. The cases go from a whole pack to repacks, broken inputs, atlases on a shared
 * page and absent bakes. The last test calls the atlas packing directly and needs no folders.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Atlas.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Engine.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/Image.h"
#include "PackerFixture.h"

using namespace Kivra;
using namespace packer_test;

namespace {

// Has one field for each way a template can refer to something: a sprite by name, a text asset by
// name and a node of the same template. The names listed in the macro are the keys used in the
// JSON below.
class PkImage : public Component {
  KIVRA_COMPONENT(PkImage, Component, sprite, table, target)
 public:
  Own<SpriteAsset> sprite;
  Own<TextAsset> table;
  Ref<Node> target;
};
// Templates name the component by its text, "PkImage", so it has to be registered before one is
// packed or loaded.
KIVRA_REGISTER_COMPONENT(PkImage)

constexpr uint32_t kGreen = 0x43B530FF, kBlue = 0x2B8FE6FF;

// A quarter second of silence, 8 kHz mono 16-bit WAV.
std::string Wav() {
  // A quarter of 8000 samples is 2000, at two bytes each 4000 bytes of sound.
  const uint32_t samples = 2000, data = samples * 2;
  std::string w = "RIFF";
  // WAV numbers are stored lowest byte first. Shifting gives that order whatever the machine's own
  // is.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(char(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    w.push_back(char(v));
    w.push_back(char(v >> 8));
  };
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36, plus 4000 of
  // data makes 4036.
  u32(36 + data);
  w += "WAVEfmt ";
  // The six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  // Bytes per second, which must agree with the rate and the sample size: 8000 x 2.
  u32(16000);
  u16(2);
  u16(16);
  w += "data";
  u32(data);
  w.append(data, '\0');
  return w;
}

// A small game: a kit button, a panel that includes it, an atlas and a
// background, a sound, levels, texts and tables.
struct PackerTest : PackerFixture {
  // As a member it is built before the constructor's body runs and outlives the assets a test
  // holds in local variables.
  Engine engine;
  PackerTest() {
    Write(content / "templates/Kit/Button.json",
          R"({"name": "Button", "components": [{"type": "PkImage", "sprite": "btn_green", "target": "Label"}],
              "children": [{"name": "Label"}]})");
    // The patch is keyed by a path inside the included button. Label has no component in the kit,
    // so the patch adds one there and leaves the button's own sprite alone.
    Write(content / "templates/HomePanel.json",
          R"({"name": "HomePanel", "components": [{"type": "PkImage", "sprite": "bg_forest", "table": "reward_configs"},
                                                {"type": "RectTransform"}, {"type": "Image", "sprite": "btn_green"}],
              "children": [{"include": "Kit/Button", "name": "+Play",
                            "patch": {"Label": {"components": [{"type": "PkImage", "sprite": "btn_blue"}]}}}]})");
    Write(content / "templates/Resources/UI/UIRoot.json", R"({"name": "UIRoot"})");
    Write(content / "config/AppConfig.json",
          R"({"appMode": "DebugMode", "logFlag": ["Normal", "Error"], "supportUIAutomation": false,
              "uiAutomationPort": 5001})");
    Write(content / "config/tables/reward_configs.json", R"([{"type": 1, "level": 3, "count": 2}])");
    Write(content / "texts/English/strings.json", R"([{"key": "Play", "data": "Play"}])");
    Write(bake / "art/sprites/g.png", Png(32, 16, kGreen));
    Write(bake / "art/sprites/b.png", Png(20, 20, kBlue));
    Write(bake / "art/textures/bg.png", Png(54, 96, 0x806040FF));
    WriteSprites(R"([
      {"name": "btn_green", "atlas": "ui", "file": "sprites/g.png", "w": 32, "h": 16, "border": [4, 4, 4, 4], "pivot": [0.5, 0.5]},
      {"name": "btn_blue", "atlas": "ui", "file": "sprites/b.png", "w": 20, "h": 20, "border": [0, 0, 0, 0], "pivot": [0.5, 0]},
      {"name": "bg_forest", "atlas": "", "file": "textures/bg.png", "w": 54, "h": 96, "border": [0, 0, 0, 0], "pivot": [0.5, 0.5]}
    ])");
    Write(bake / "audio/click.wav", Wav());
    Write(bake / "audio/audio.json",
          R"([{"name": "click", "file": "click.wav", "kind": "effect", "seconds": 0.25, "loop": false}])");
    Write(bake / "levels/level1", "cipher 1");
    Write(bake / "levels/Diff_level1", "cipher 2");
  }
  void WriteSprites(std::string_view json) { Write(bake / "art/sprites.json", json); }
  // Folder iteration has no fixed order, so the list is sorted before tests compare it. A missing
  // out folder gives an empty list, which the failing cases count on.
  std::vector<std::string> OutputFiles() {
    std::vector<std::string> files;
    if (fs::exists(out))
      for (auto& e : fs::recursive_directory_iterator(out))
        if (e.is_regular_file()) files.push_back(e.path().lexically_relative(out).generic_string());
    std::sort(files.begin(), files.end());
    return files;
  }
};

}  // namespace

TEST_F(PackerTest, PacksWhatTheEngineLoads) {
  packer::Report r = Pack();
  // The message is built only when the check fails, so front() isn't called on the empty list of a
  // good run.
  ASSERT_TRUE(r.ok()) << r.errors.front();
  EXPECT_TRUE(r.warnings.empty());
  // The sort goes by byte value, so capitals come first: Resources leads the list and
  // resources.json ends it.
  EXPECT_EQ(OutputFiles(), (std::vector<std::string>{
                               "Resources/Config/AppConfig.json", "Resources/Localization/English/strings.json",
                               "Resources/UI/UIRoot.json", "export_bundles/atlases/asset_bindle_config.bin",
                               "export_bundles/atlases/ui", "export_bundles/audio/asset_bindle_config.bin",
                               "export_bundles/audio/effects", "export_bundles/config/asset_bindle_config.bin",
                               "export_bundles/config/tables", "export_bundles/levels/asset_bindle_config.bin",
                               "export_bundles/levels/levels", "export_bundles/templates/asset_bindle_config.bin",
                               "export_bundles/templates/kit", "export_bundles/templates/main",
                               "export_bundles/textures/asset_bindle_config.bin", "export_bundles/textures/bg_forest",
                               "resources.json"}));

  // Instantiate is given no folder, so the loader must be adopted as the singleton first, and
  // after Pack has filled the folder it reads.
  Assets& assets = *engine.AdoptSingleton(std::make_shared<Assets>(out.string()));
  Own<Node> panel = Instantiate("HomePanel");
  ASSERT_TRUE(panel);
  auto* play = panel->Find("+Play")->GetComponent<PkImage>();
  EXPECT_EQ(play->sprite->sprite().name, "btn_green");
  EXPECT_EQ(panel->Find("+Play/Label")->GetComponent<PkImage>()->sprite->sprite().name, "btn_blue")
      << "the patch reached into the included button";
  // The kit wrote the target as "Label", relative to the button. After the include it must point
  // at the label of this copy.
  EXPECT_EQ(play->target.Get(), panel->Find("+Play/Label"));
  EXPECT_EQ(panel->GetComponent<PkImage>()->sprite->sprite().size, Vec2(54, 96));
  ASSERT_TRUE(panel->GetComponent<UIImage>());
  EXPECT_EQ(panel->GetComponent<UIImage>()->sprite.name, "btn_green") << "the UI's own sprite field";
  EXPECT_EQ(panel->GetComponent<PkImage>()->table->text(), R"([{"type": 1, "level": 3, "count": 2}])");

  // Each sprite sits in the atlas with its own pixels, its edge extruded.
  Sprite green = assets.LoadSprite("btn_green");
  ASSERT_TRUE(green);
  EXPECT_EQ(green.size, Vec2(32, 16));
  EXPECT_EQ(green.border, Vec4(4));
  const Texture& page = *green.texture;
  auto rectOf = [&](const Sprite& s) {
    const float w = float(page.width()), h = float(page.height());
    // Texture coordinates run from 0 to 1 across the page, so multiplying by the page size gives
    // pixels. pixelAt counts rows from the top, so uvMin has to be the top-left corner.
    return Rect{s.uvMin.x * w, s.uvMin.y * h, (s.uvMax.x - s.uvMin.x) * w, (s.uvMax.y - s.uvMin.y) * h};
  };
  auto pixelAt = [&](float x, float y) {  // from the top-left
    // Pixels are stored row by row, four bytes each, so the offset is (y x width + x) x 4.
    const uint8_t* p = page.pixels().data() + (size_t(y) * size_t(page.width()) + size_t(x)) * 4;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  const Rect g = rectOf(green);
  EXPECT_EQ(g.width, 32);
  ASSERT_EQ(page.pixels().size(), size_t(page.width()) * size_t(page.height()) * 4);
  EXPECT_EQ(pixelAt(g.x, g.y), kGreen);
  // xMax and yMax lie just past the rectangle, so the last pixel inside is one less on each axis.
  EXPECT_EQ(pixelAt(g.xMax() - 1, g.yMax() - 1), kGreen);
  // The edge colour is repeated one pixel outside the rectangle, so smoothing at the border blends
  // the sprite with itself and not with its neighbour.
  EXPECT_EQ(pixelAt(g.x - 1, g.y), kGreen) << "extruded";
  const Rect b = rectOf(assets.LoadSprite("btn_blue"));
  EXPECT_EQ(pixelAt(b.x + 1, b.y + 1), kBlue);
  // Two rectangles overlap only if their ranges cross on both axes. The comparisons are strict, so
  // rectangles that merely touch still pass.
  EXPECT_FALSE(g.x < b.xMax() && b.x < g.xMax() && g.y < b.yMax() && b.y < g.yMax()) << "no overlap";

  EXPECT_EQ(assets.Load<TextAsset>("Diff_level1")->bytes(), "cipher 2");
  Own<AudioClip> click = assets.Load<AudioClip>("click");
  ASSERT_TRUE(click);
  EXPECT_FLOAT_EQ(click->length(), 0.25f);
  EXPECT_EQ(assets.KindOf("level1"), AssetKind::Binary);
  EXPECT_EQ(assets.KindOf("reward_configs"), AssetKind::Text);
  EXPECT_EQ(Resources::Load<TextAsset>("Localization/English/strings")->text(), R"([{"key": "Play", "data": "Play"}])");
  EXPECT_TRUE(Resources::Load<Template>("UI/UIRoot"));
  // The panel's bundle names the bundles of what its fields use.
  Own<AssetBundle> main = AssetBundle::LoadFromFile(assets.BundlePath("templates/main"));
  // The panel reaches btn_green and btn_blue, but both sit in atlases/ui, so that bundle appears
  // once. The kit's bundle isn't listed although the panel includes its button: an include is no
  // dependency at load time.
  EXPECT_EQ(main->dependencies(), (std::vector<std::string>{"atlases/ui", "config/tables", "textures/bg_forest"}));
}

TEST_F(PackerTest, RepacksOnlyWhatChangedAndGivesTheSameBytes) {
  ASSERT_TRUE(Pack().ok());
  packer::Report again = Pack();
  // Nothing was touched since the first pack, so a count above zero would mean that an input is
  // wrongly seen as changed.
  EXPECT_EQ(again.bundlesBuilt, 0);
  EXPECT_EQ(again.filesWritten, 0);

  // One template: its bundle and its package's index, nothing else.
  const std::string atlasBefore = Slurp(out / "export_bundles/atlases/ui");
  // Both sprites are in the same atlas, so this edit changes a template without giving the atlas a
  // reason to be rebuilt.
  Write(
      content / "templates/Kit/Button.json",
      R"({"name": "Button", "components": [{"type": "PkImage", "sprite": "btn_blue"}], "children": [{"name": "Label"}]})");
  packer::Report edit = Pack();
  ASSERT_TRUE(edit.ok());
  // The included button is part of what the panel's bundle holds, so editing the kit makes both
  // stale.
  EXPECT_EQ(edit.bundlesBuilt, 2) << "the kit, and the panel that includes it";
  // Bundles are counted apart from other files: two are rebuilt here while this count is 1.
  EXPECT_EQ(edit.filesWritten, 1) << "the templates' index";
  EXPECT_EQ(Slurp(out / "export_bundles/atlases/ui"), atlasBefore);

  // An edited AppConfig in the app stays until its source changes.
  Write(out / "Resources/Config/AppConfig.json", R"({"appMode": "ReleaseMode"})");
  ASSERT_TRUE(Pack().ok());
  EXPECT_EQ(Slurp(out / "Resources/Config/AppConfig.json"), R"({"appMode": "ReleaseMode"})");

  // A removed input takes its output with it.
  fs::remove(bake / "levels/level1");
  // Both levels live in one bundle, so both must go before the bundle and its index have nothing
  // left to hold.
  fs::remove(bake / "levels/Diff_level1");
  ASSERT_TRUE(Pack().ok());
  EXPECT_FALSE(fs::exists(out / "export_bundles/levels/levels"));
  EXPECT_FALSE(fs::exists(out / "export_bundles/levels/asset_bindle_config.bin"));

  // From scratch, at a fixed build time, twice: byte for byte the same.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  std::map<std::string, std::string> first;
  for (int run = 0; run < 2; ++run) {
    fs::remove_all(out);
    // The state goes along with the output; otherwise the second run could reuse results of the
    // first and prove nothing.
    fs::remove_all(state);
    ASSERT_TRUE(Pack().ok());
    for (auto& f : OutputFiles()) {
      // The first run records the contents and the second compares. A file that appears only in
      // the second run is compared with an empty entry.
      if (run == 0)
        first[f] = Slurp(out / f);
      else
        EXPECT_EQ(Slurp(out / f), first[f]) << f;
    }
  }
  // The environment belongs to the whole process, so the fixed time is taken back for the tests
  // that follow.
  unsetenv("SOURCE_DATE_EPOCH");
  // Catches a file that the first run wrote and the second did not, which the loop over the second
  // run's files can't see.
  EXPECT_EQ(first.size(), OutputFiles().size());
}

TEST_F(PackerTest, FailsNamingFileAndFieldAndWritesNothing) {
  const std::string sprites = "bake/art/sprites.json";
  // Each case spoils one input of a freshly written game. The expected text only has to occur
  // within an error, so it can leave out the start or the end of the message.
  struct Case {
    const char* what;
    std::function<void(PackerTest&)> change;
    std::string expected;
  };
  const Case cases[] = {
      {"dangling sprite",
       [](PackerTest& t) {
         // The template has no name of its own, so the message calls its root "Node".
         t.Write(t.content / "templates/Kit/Button.json",
                 R"({"components": [{"type": "PkImage", "sprite": "btn_gren"}]})");
       },
       "content/templates/Kit/Button.json: Node (PkImage).sprite: no asset \"btn_gren\""},
      {"dangling sprite in a UI image",
       [](PackerTest& t) {
         // UIImage holds a plain Sprite and not an owned asset like PkImage, and its message is
         // worded differently: "no sprite named" and not "no asset".
         t.Write(t.content / "templates/Other.json",
                 R"({"components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "btn_gren"}]})");
       },
       "content/templates/Other.json: Node (Image).sprite: no sprite named \"btn_gren\""},
      {"sprite given a sound",
       [](PackerTest& t) {
         // "click" does exist, as a sound, so the lookup by name succeeds and the kind has to be
         // what fails.
         t.Write(t.content / "templates/Kit/Button.json",
                 R"({"components": [{"type": "PkImage", "sprite": "click"}]})");
       },
       "Kit/Button.json: Node (PkImage).sprite: \"click\" is not of the kind this field holds"},
      {"dangling include",
       [](PackerTest& t) { t.Write(t.content / "templates/Other.json", R"({"children": [{"include": "Kit/Nope"}]})"); },
       "content/templates/Other.json: children[0].include: no template \"Kit/Nope\""},
      {"unknown component type",
       [](PackerTest& t) { t.Write(t.content / "templates/Other.json", R"({"components": [{"type": "Imag"}]})"); },
       "content/templates/Other.json: components[0].type: unknown component type \"Imag\""},
      {"unknown component field",
       [](PackerTest& t) {
         t.Write(t.content / "templates/Other.json", R"({"components": [{"type": "PkImage", "sprit": "x"}]})");
       },
       "content/templates/Other.json: Node (PkImage): unknown field \"sprit\""},
      {"unknown node field",
       [](PackerTest& t) { t.Write(t.content / "templates/Other.json", R"({"postion": [0, 0, 0]})"); },
       "content/templates/Other.json: unknown field \"postion\""},
      {"broken JSON", [](PackerTest& t) { t.Write(t.content / "templates/Other.json", R"({"name": )"); },
       "content/templates/Other.json: not valid JSON"},
      {"duplicate name across kinds", [](PackerTest& t) { t.Write(t.content / "templates/BTN_Green.json", R"({})"); },
       "duplicate name \"btn_green\": BTN_Green already names a Template in content/templates/BTN_Green.json"},
      {"duplicate level and table", [](PackerTest& t) { t.Write(t.bake / "levels/reward_configs", "x"); },
       "duplicate name \"reward_configs\""},
      {"unknown sprite field",
       [](PackerTest& t) {
         // This list also drops btn_blue and bg_forest, which templates use, so further errors may
         // be reported. The loop below therefore searches the whole error list.
         t.WriteSprites(
             R"([{"name": "btn_green", "atlas": "ui", "file": "sprites/g.png", "w": 32, "h": 16, "colour": 1}])");
       },
       sprites + ": [0](btn_green).colour: unknown field \"colour\""},
      {"missing sprite file",
       [](PackerTest& t) {
         t.WriteSprites(R"([{"name": "btn_green", "atlas": "ui", "file": "sprites/x.png", "w": 32, "h": 16}])");
       },
       sprites + ": [0](btn_green).file: no such file"},
      {"sprite of another size",
       [](PackerTest& t) {
         // All three sprites stay listed here, so the width, 30 against a real 32, is the one
         // thing wrong.
         t.WriteSprites(R"([{"name": "btn_green", "atlas": "ui", "file": "sprites/g.png", "w": 30, "h": 16},
                            {"name": "btn_blue", "atlas": "ui", "file": "sprites/b.png", "w": 20, "h": 20},
                            {"name": "bg_forest", "atlas": "", "file": "textures/bg.png", "w": 54, "h": 96}])");
       },
       sprites + ": [0](btn_green).w: says 30x16, the picture is 32x16"},
      {"damaged picture", [](PackerTest& t) { t.Write(t.bake / "art/textures/bg.png", "\x89PNG broken"); },
       sprites + ": [2](bg_forest).file: bake/art/textures/bg.png"},
      {"unknown clip field",
       [](PackerTest& t) {
         t.Write(t.bake / "audio/audio.json", R"([{"name": "click", "file": "click.wav", "volume": 1}])");
       },
       "bake/audio/audio.json: [0](click).volume: unknown field \"volume\""},
      {"unknown AppConfig field",
       [](PackerTest& t) { t.Write(t.content / "config/AppConfig.json", R"({"appMod": "DebugMode"})"); },
       "content/config/AppConfig.json: appMod: unknown field \"appMod\""},
      {"bad AppConfig value",
       [](PackerTest& t) { t.Write(t.content / "config/AppConfig.json", R"({"logFlag": ["Normal", "Loud"]})"); },
       "content/config/AppConfig.json: logFlag[1]: unknown channel \"Loud\""},
      {"page of no atlas",
       [](PackerTest& t) { t.Write(t.content / "art/pages.json", R"({"pages": {"tiles": ["ui"]}})"); },
       "content/art/pages.json: pages.tiles: no atlas of that name"},
  };
  // The test base class leaves TestBody pure virtual. An empty body makes the fixture a type that
  // can be created by hand inside a running test.
  struct Fresh : PackerTest {
    void TestBody() override {}
  };
  for (auto& c : cases) {
    // Adds the case's name to each failure inside the loop, as the checks are the same lines for
    // all cases.
    SCOPED_TRACE(c.what);
    // A new fixture per case keeps one change from leaking into the next. Its folder is that of
    // the running test, since the path comes from the same process id and test name, so its
    // constructor wipes and refills it.
    Fresh t;
    c.change(t);
    packer::Report r = t.Pack();
    // Has to end the test on failure, since front() below needs at least one error.
    ASSERT_FALSE(r.ok());
    bool found = false;
    for (auto& e : r.errors) found = found || e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << "got: " << r.errors.front();
    // One bad input must stop the whole output, even though the other inputs could have been
    // packed.
    EXPECT_TRUE(t.OutputFiles().empty()) << "wrote " << t.OutputFiles().front();
  }
}

// Atlases on one page load as atlases of their own names that share one
// texture, so what they draw can meet in one draw call.
TEST_F(PackerTest, AtlasesShareAPage) {
  Write(bake / "art/sprites/face.png", Png(16, 16, kBlue));
  WriteSprites(R"([
    {"name": "btn_green", "atlas": "ui", "file": "sprites/g.png", "w": 32, "h": 16, "border": [4, 4, 4, 4], "pivot": [0.5, 0.5]},
    {"name": "btn_blue", "atlas": "ui", "file": "sprites/b.png", "w": 20, "h": 20, "border": [0, 0, 0, 0], "pivot": [0.5, 0]},
    {"name": "face", "atlas": "faces", "file": "sprites/face.png", "w": 16, "h": 16, "border": [0, 0, 0, 0], "pivot": [0.5, 0.5]},
    {"name": "bg_forest", "atlas": "", "file": "textures/bg.png", "w": 54, "h": 96, "border": [0, 0, 0, 0], "pivot": [0.5, 0.5]}
  ])");
  // The key is the atlas whose page is shared and the list names its guests, so "faces" moves onto
  // the page of "ui".
  Write(content / "art/pages.json", R"({"pages": {"ui": ["faces"]}})");
  packer::Report r = Pack();
  ASSERT_TRUE(r.ok()) << r.errors.front();
  EXPECT_FALSE(fs::exists(out / "export_bundles/atlases/faces")) << "one bundle for the page";

  Assets& assets = *engine.AdoptSingleton(std::make_shared<Assets>(out.string()));
  // A sprite of the guest first, so that the page is read through it.
  Sprite face = assets.LoadSprite("face");
  ASSERT_TRUE(face);
  auto faces = assets.Load<SpriteAtlas>("faces");
  auto ui = assets.Load<SpriteAtlas>("ui");
  ASSERT_TRUE(faces && ui);
  // Compares addresses: it must be one texture object, since two equal copies would still break up
  // a draw call.
  EXPECT_EQ(faces->texture(), ui->texture());
  EXPECT_EQ(face.texture.Get(), ui->texture());
  // The shared texture carries the name of the host atlas, even though the guest was loaded first.
  EXPECT_EQ(ui->texture()->name(), "ui");
  EXPECT_EQ(faces->size(), 1u) << "each atlas keeps its own sprites";
  EXPECT_TRUE(faces->Contains("face"));
  EXPECT_FALSE(ui->Contains("face"));
  const Texture& page = *ui->texture();
  // Takes the middle of the sprite, 8 pixels from each side, so rounding down to a whole pixel
  // can't land on a neighbour.
  const Vec2 at = face.UvAt({0.5f, 0.5f}) * Vec2(float(page.width()), float(page.height()));
  const uint8_t* p = page.pixels().data() + (size_t(at.y) * size_t(page.width()) + size_t(at.x)) * 4;
  // Joins the four bytes as red, green, blue, alpha from the top down, the layout of kBlue.
  EXPECT_EQ(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3], kBlue);
}

TEST_F(PackerTest, MissingBakesWarnAndPackTheRest) {
  fs::remove_all(bake);
  packer::Report r = Pack();
  ASSERT_TRUE(r.ok()) << r.errors.front();
  // Guards the access to the first entry below. It is a lower bound, because unchecked references
  // add warnings of their own.
  ASSERT_GE(r.warnings.size(), 3u);
  EXPECT_NE(r.warnings[0].find("no art bake"), std::string::npos);
  auto warned = [&](std::string_view text) {
    return std::any_of(r.warnings.begin(), r.warnings.end(), [&](auto& w) { return w.find(text) != w.npos; });
  };
  // With the art bake gone the packer can't tell whether bg_forest exists, so the reference is a
  // warning here, while a name missing from a present bake is an error.
  EXPECT_TRUE(warned("content/templates/HomePanel.json: \"bg_forest\" not checked: no art bake"));
  EXPECT_TRUE(fs::exists(out / "export_bundles/templates/main"));
  // An absent bake leaves out its whole package, while the templates are packed all the same.
  EXPECT_FALSE(fs::exists(out / "export_bundles/atlases"));
}

// A page ends a block below and right of its pictures, not at the power of two
// they were packed in, and every picture keeps its own pixels on it.
TEST(PackAtlas, APageEndsAWholeBlockPastItsPictures) {
  // With one pixel of extruded edge on each side the widths are 102 and 22, together 124, so both
  // fit side by side in 128. The taller one then needs 42 rows.
  const Image wide(100, 30, Color(1, 0, 0, 1)), narrow(20, 40, Color(0, 0, 1, 1));
  // The packer gets pointers, so the pictures must be named variables that live through the call.
  auto packed = packer::PackAtlas({{"wide", &wide}, {"narrow", &narrow}});
  ASSERT_TRUE(packed);
  const Image& page = packed->page;
  EXPECT_EQ(page.width, 128) << "packed 128 wide";
  EXPECT_EQ(page.height, packer::kAtlasBlock) << "packed 128 tall, cut below its pictures";
  for (size_t i = 0; i < 2; ++i) {
    // Rectangles come back in the order of the input, so index 0 is the wide picture and 1 the
    // narrow one.
    const Rect& r = packed->rects[i];
    EXPECT_LE(r.xMax() + 1, float(page.width));
    EXPECT_LE(r.yMax() + 1, float(page.height)) << "the extruded edge fits too";
    // Reads the lowest row of each picture, the first one lost if the page were cut too high. Each
    // picture has a single colour, so its pixel at 0, 0 stands for the rest.
    EXPECT_EQ(page.At(int(r.x), int(r.yMax()) - 1), (i == 0 ? wide : narrow).At(0, 0));
  }
}
