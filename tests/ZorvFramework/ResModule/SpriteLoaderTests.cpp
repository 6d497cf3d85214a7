// Sprites by name: which are kept, forced borders, downloaded pictures first
// and a damaged one passed over; shaders by name.
#include <gtest/gtest.h>

#include "Engine/Assets/TextAsset.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Sprite/SpriteLoader.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// Encodes a picture of one colour, so the tests tell pictures apart by size alone: 108 by 192 for
// the shipped background, 20 by 10 for the downloaded avatar.
std::string Png(int w, int h) {
  auto bytes = Kivra::Image(w, h, Kivra::Color(0.5f, 0.5f, 0.5f)).EncodePng();
  return std::string(bytes.begin(), bytes.end());
}

struct SpriteTest : FrameworkFixture {
  // The bundles are on disk before ResMgr::S()->Init() runs, so whatever it reads from root is
  // complete. The atlas picture is 64 by 32 and btn_green covers its left half, so a size of 32 by
  // 32 shows that the rect was used and not the whole picture.
  SpriteTest() {
    Content c;
    c.Add("atlases/ui", {},
          {{"ui", Kivra::AssetKind::Atlas, *Kivra::Json::Parse(R"({"sprites": ["btn_green"]})"), Png(64, 32)},
           {"btn_green", Kivra::AssetKind::Sprite, *Kivra::Json::Parse(R"({"atlas": "ui", "rect": [0, 0, 32, 32]})"),
            ""}})
        .Add("textures/bg_forest", {},
             {{"bg_forest", Kivra::AssetKind::Texture, *Kivra::Json::Parse("{}"), Png(108, 192)}})
        .Add("config/shaders", {},
             {{"grey_tiles", Kivra::AssetKind::Clip, {}, R"({"name": "GreyTiles", "kind": "Grey", "params": [0.5]})"},
              {"grey_tiles_again", Kivra::AssetKind::Clip, {}, R"({"name": "GreyTiles", "kind": "Grey"})"}});
    c.WriteTo(root);
    ResMgr::S()->Init();
  }
  SpriteLoader& Loader() { return SpriteLoader::S(); }
};

}  // namespace

TEST_F(SpriteTest, SpritesMadeFromTexturesAreKeptAndSpriteAssetsAreNot) {
  // This has to stay the first lookup of the test: loader() is expected to be unset afterwards,
  // which could not be checked once a real name had been looked up.
  EXPECT_FALSE(Loader().GetSpriteByName(""));
  EXPECT_TRUE(log.Has("sprite name is null"));
  EXPECT_FALSE(Loader().loader()) << "an empty name touches no loader";

  // bg_forest is shipped only as a texture, so the sprite is made here from the whole picture,
  // with its pivot in the middle.
  Kivra::Sprite bg = Loader().GetSpriteByName("bg_forest");
  ASSERT_TRUE(bg);
  EXPECT_EQ(bg.size, Kivra::Vec2(108, 192));
  EXPECT_EQ(bg.pivot, Kivra::Vec2(0.5f, 0.5f));
  EXPECT_EQ(Loader().storedCount(), 1u);
  EXPECT_EQ(Loader().GetSpriteByName("bg_forest").texture, bg.texture) << "the same sprite again";
  EXPECT_EQ(Loader().GetSpriteByName("BG_Forest").texture, bg.texture) << "whatever the letter case";
  EXPECT_EQ(Loader().storedCount(), 1u);

  Kivra::Sprite green = Loader().GetSpriteByName("btn_green");
  ASSERT_TRUE(green);
  EXPECT_EQ(green.size, Kivra::Vec2(32, 32));
  EXPECT_EQ(Loader().storedCount(), 1u) << "a sprite asset is answered as it is";

  // Asking for a border makes a second stored sprite under the asset's own name. The borderless
  // lookup has to come before it, since every later one in this test gets the stored sprite with
  // its border of 4.
  Kivra::Sprite bordered = Loader().GetSpriteByName("btn_green", Kivra::Vec4(4));
  EXPECT_EQ(bordered.border, Kivra::Vec4(4));
  EXPECT_EQ(Loader().storedCount(), 2u);
  EXPECT_EQ(Loader().GetSpriteByName("btn_green").border, Kivra::Vec4(4)) << "the stored one from then on";

  EXPECT_TRUE(Loader().GetTextureByName("bg_forest"));
  // grey_tiles does exist, but as a Clip asset, so the lookups fail on the kind of asset and not
  // on an unknown name.
  EXPECT_FALSE(Loader().GetTextureByName("grey_tiles"));
  EXPECT_TRUE(log.Has("load Texture grey_tiles error !"));
  EXPECT_FALSE(Loader().GetSpriteByName("grey_tiles"));
  EXPECT_TRUE(log.Has("load sprite grey_tiles error !"));
}

TEST_F(SpriteTest, ADownloadedPictureComesFirstAndADamagedOneIsPassedOver) {
  // The trailing slash survives in photos.string(), so the folder handed to the loader ends in a
  // separator.
  const fs::path photos = fs::path(data.path) / "photos/";
  WriteFile(photos / "avatar_1.png", Png(20, 10));
  Kivra::Sprite avatar = Loader().GetSpriteCacheFirst("avatar_1", photos.string());
  ASSERT_TRUE(avatar);
  EXPECT_EQ(avatar.size, Kivra::Vec2(20, 10));

  WriteFile(photos / "bg_forest.png", "not a picture");
  Kivra::Sprite bg = Loader().GetSpriteCacheFirst("bg_forest", photos.string());
  ASSERT_TRUE(bg) << "the shipped picture of that name";
  EXPECT_EQ(bg.size, Kivra::Vec2(108, 192));
  EXPECT_TRUE(log.Has("cannot decode the picture"));
  // The damaged file is still in the folder, so a repeated request has to end at the shipped
  // picture as well.
  EXPECT_EQ(Loader().GetSpriteCacheFirst("bg_forest", photos.string()).size, Kivra::Vec2(108, 192));
}

TEST_F(SpriteTest, ShadersAreStoredOncePerNameAndFoundAmongTheEnginesOwn) {
  ResHolder::S().LoadAllShader({"grey_tiles", "grey_tiles_again"});
  // Loading is asynchronous: frames are run until nothing is pending, as FindShader could
  // otherwise be asked before the shaders are stored.
  ASSERT_TRUE(FramesUntil([] { return ResHolder::S().loader()->loadingCount() == 0; }));
  auto grey = ResHolder::S().FindShader("GreyTiles");
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->kind, Kivra::Material::Kind::Grey);
  // The second asset of that name gives no params, so 0.5 can only come from the first.
  EXPECT_EQ(grey->params.x, 0.5f) << "the first of the two";
  EXPECT_TRUE(log.Has("Already all Shader:GreyTiles"));
  EXPECT_TRUE(ShaderFinder::FindShader("MotionBlur"));
  EXPECT_FALSE(ShaderFinder::FindShader("Toon"));
  // Here the key is the asset name, grey_tiles, and not the name GreyTiles written inside the
  // asset.
  EXPECT_TRUE(ShaderFinder::FindShaderByFileName("grey_tiles"));
  EXPECT_FALSE(ShaderFinder::FindShaderByFileName("nothing"));
  EXPECT_TRUE(log.Has("Not Find Shader:nothing"));
}
