// Pictures in raw images: textures by name, pictures by address from a server
// on loopback with their references counted, and model views' cameras parked
// apart and filming into their raw images; drawn into ui-image-views.png and
// ui-model-show.png.
#include <chrono>
#include <thread>

#include "ComponentFixture.h"
#include "ZorvFramework/DownloadModule/FileServer.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/Images/ImageViews.h"

namespace UITest {
namespace {

using namespace ZorvFramework;

// Built from both iterators, so zero bytes inside the PNG data are kept.
std::string Png(Kivra::Color c) {
  Kivra::Image img(64, 64, c);
  auto bytes = img.EncodePng();
  return std::string(bytes.begin(), bytes.end());
}

// Runs a local picture server beside the engine. Both pictures are put on it before any view asks
// for them, and Served drives frames until an answer has come.
struct ImageViewTest : ComponentTest {
  FileServer server;
  Kivra::Own<Kivra::Node> root;
  void SetUp() override {
    ComponentTest::SetUp();
    server.Put("/gold.png", Png({1, 0.85f, 0.3f, 1}));
    server.Put("/blue.png", Png({0.36f, 0.78f, 1, 1}));
    root = Build("ImageViews");
  }
  // Answers come from the server in real time: frames with time between them.
  bool Served(const std::function<bool()>& done) {
    // Gives up after 2000 rounds of at least 5 ms, some 10 s. The condition is asked once more at
    // the end, so success in the last round still counts.
    for (int i = 0; i < 2000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
};

// Follows two resources through load, replacement, failure and hiding. The view moves its one
// counted reference from current to previous while a new picture loads, and drops it only when
// that picture is there.
TEST_F(ImageViewTest, APictureByAddressKeepsTheOldOneUntilTheNewHasCome) {
  auto* view = root->Find("Net")->GetComponent<NetImageView>();
  auto* image = view->m_Image.Get();
  view->m_HideWhenLoading = false;
  int shown = 0;
  view->RegisterShowCallback([&] { ++shown; });
  view->SetImageUrl(server.Url("/gold.png"));
  ASSERT_TRUE(Served([&] { return shown == 1; }));
  IRes* gold = view->currentRes();
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(gold->refCount(), 1);
  // Keeps the object alive so its count can be read after the view lets go. This hold does not
  // show in refCount, which stays at 1 below.
  Kivra::Own<IRes> goldHold(gold);

  view->SetImageUrl(server.Url("/gold.png"));
  EXPECT_EQ(view->currentRes(), gold) << "the same address does nothing";
  view->SetImageUrl(server.Url("/blue.png"));
  EXPECT_TRUE(image->enabled()) << "the old picture stays while the new one loads";
  EXPECT_EQ(view->previousRes(), gold);
  EXPECT_EQ(gold->refCount(), 1) << "its reference handed over, not added";
  ASSERT_TRUE(Served([&] { return shown == 2; }));
  EXPECT_EQ(view->previousRes(), nullptr);
  EXPECT_EQ(goldHold->refCount(), 0) << "let go once the new one came";

  // A failed load keeps what is shown, and its reference.
  IRes* blue = view->currentRes();
  Kivra::Own<IRes> blueHold(blue);
  view->SetImageUrl(server.Url("/missing.png"));
  // Waits for the log entry because a failed load never calls the show callback, which is why
  // shown is still 2 afterwards.
  ASSERT_TRUE(Served([&] { return Logged("missing.png"); }));
  TakeErrors("missing.png");
  EXPECT_TRUE(image->enabled());
  EXPECT_EQ(view->previousRes(), blue);
  EXPECT_EQ(blueHold->refCount(), 1);
  EXPECT_EQ(shown, 2);

  // Hiding while loading: hidden and let go at once.
  view->m_HideWhenLoading = true;
  view->SetImageUrl(server.Url("/gold.png"));
  // Checked before any frame runs: with hiding on, the old reference goes in the SetImageUrl call
  // itself.
  EXPECT_EQ(blueHold->refCount(), 0);
  ASSERT_TRUE(Served([&] { return shown == 3; }));
  root->Find("Net")->Destroy();
  Frames(1);
  EXPECT_EQ(goldHold->refCount(), 0) << "given back on destruction";
}

// Both paths are set without a frame between them, so the first load is already out of date when
// its result could arrive.
TEST_F(ImageViewTest, ATexturePathChangedDuringItsLoadShowsOnlyTheLatest) {
  auto* tex = root->Find("Texture")->GetComponent<AsyncTexture>();
  tex->SetTexturePath("logo");
  tex->SetTexturePath("logo_blue");
  ASSERT_TRUE(Until([&] { return tex->m_RawImage->enabled(); }));
  // Leaves time for a late result of the first path, which must not replace the second.
  Settle(5);
  ASSERT_TRUE(tex->m_RawImage->texture);
  EXPECT_EQ(tex->m_RawImage->texture->name(), "logo_blue");
  tex->SetTexturePath("");
  EXPECT_FALSE(tex->m_RawImage->enabled());
  EXPECT_FALSE(tex->m_RawImage->texture);
}

TEST_F(ImageViewTest, ModelCamerasAreParkedApart) {
  std::vector<Kivra::Own<Kivra::Node>> views;
  for (int i = 0; i < 3; ++i) {
    auto n = Kivra::Node::Create("Model" + std::to_string(i), root.Get());
    // The view sets up its camera and texture on waking, so the node is activated only after
    // camera, image and filter mode are in place.
    n->SetActive(false);
    auto cam = Kivra::Node::Create("Camera", n.Get());
    auto* show = n->AddComponent<ModelShow3D>();
    show->m_Camera = cam->AddComponent<Kivra::Camera>();
    show->m_Image = n->AddComponent<Kivra::RawImage>();
    show->m_Config.m_FilterMode = i == 0 ? 0 : 1;  // point, then bilinear
    n->SetActive(true);
    EXPECT_EQ(show->renderTexture()->texture()->options().nearest, i == 0);
    // The cameras stand at x = 100, 200 and 300. They share layer 9, so it is the distance that
    // keeps each model out of the other views.
    EXPECT_EQ(show->cameraRoot()->position().x, 100.0f * float(i + 1));
    EXPECT_EQ(show->cameraRoot()->layer(), 9);
    EXPECT_EQ(show->m_Image->texture.Get(), show->renderTexture()->texture());
    views.push_back(n);
  }
  Kivra::Ref<Kivra::Node> camera(views[0]->GetComponent<ModelShow3D>()->cameraRoot());
  views[0]->Destroy();
  // Destruction takes effect with the next frame, after which the Ref reads as empty.
  Frames(1);
  EXPECT_FALSE(camera) << "the camera goes with its view";
}

TEST_F(ImageViewTest, ImageViewsAreDrawn) {
  auto* view = root->Find("Net")->GetComponent<NetImageView>();
  view->SetImageUrl(server.Url("/gold.png"));
  auto* tex = root->Find("Texture")->GetComponent<AsyncTexture>();
  tex->SetTexturePath("logo");
  // The two pictures load independently, so both must be showing before the frame is taken.
  ASSERT_TRUE(Served([&] { return view->m_Image->enabled() && tex->m_RawImage->enabled(); }));
  auto img = Picture("ui-image-views.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  const Kivra::Color c = At(*img, Centre(root->Find("Net")));
  // Gold has a red of 1 and a blue of 0.3, while the other picture has 0.36 and 1, so the two
  // limits cannot be met by the wrong one.
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.b, 0.4f) << "the gold picture from the server";
}

TEST_F(ImageViewTest, AModelViewShowsWhatItsCameraFilms) {
  auto show = Build("ModelShow");
  auto* view = show->Find("View")->GetComponent<ModelShow3D>();
  ASSERT_TRUE(view->renderTexture());
  EXPECT_EQ(view->renderTexture()->width(), 600);
  EXPECT_EQ(view->m_Camera->targetTexture.Get(), view->renderTexture());
  EXPECT_FLOAT_EQ(view->m_Camera->aspect, 1);
  // Looked up below the camera's root and not below the view, because that is where the stage is
  // moved.
  Kivra::Node* stage = view->cameraRoot()->Find("Stage");
  ASSERT_TRUE(stage);
  EXPECT_EQ(stage->layer(), ModelShow3DMgr::kModelLayer) << "the stage went with its camera";
  auto img = Picture("ui-model-show.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  // The view's corner shows the camera's background; its middle the coin.
  const Kivra::Vec2 centre = Centre(show->Find("View"));
  // 280 from the centre is 20 inside the edge of a view 600 wide, clear of the coin in the middle.
  const Kivra::Color corner = At(*img, centre + Kivra::Vec2(-280, -280));
  EXPECT_NEAR(corner.r, 0x2A / 255.0f, 0.03f);
  EXPECT_NEAR(corner.b, 0x7A / 255.0f, 0.03f);
  const Kivra::Color middle = At(*img, centre);
  EXPECT_GT(middle.r, 0.6f) << "the gold coin";
  // Red well above blue rules out a white or grey middle, which would pass the first check alone.
  EXPECT_GT(middle.r, middle.b + 0.2f);

  // The camera goes with its view.
  Kivra::Ref<Kivra::Node> camera(view->cameraRoot());
  // The Ref is taken before this, as the view can no longer be asked for its camera afterwards.
  show->Destroy();
  Frames(1);
  EXPECT_FALSE(camera);
}

}  // namespace
}  // namespace UITest
