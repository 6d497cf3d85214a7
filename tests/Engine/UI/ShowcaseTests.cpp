// A paper dialog as the game shows one: a nested canvas on the dialog layer
// over the screen, a masked list of text in every language the game ships,
// buttons, and a toast that sorts above it all. Drawn for real into
// ui-dialog.png in the build folder to be looked at, and checked for the
// order things draw and take hits in.
#include <cmath>

#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Canvas/CanvasGroup.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/LayoutElement.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/Widgets/ScrollRect.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
Color Hex(const char* h) { return *Color::FromHex(h); }

// Shades a graphic from one colour at its top to another at its bottom: the
// gloss of buttons and the sky, through the mesh-effect hook.
class Gloss final : public MeshEffect {
  KIVRA_COMPONENT(Gloss, MeshEffect, top, bottom)
 public:
  Color top, bottom;
  void ModifyMesh(VertexHelper& vh) override {
    float lo = 1e30f, hi = -1e30f;
    for (auto& v : vh.vertices) {
      lo = std::min(lo, v.position.y);
      hi = std::max(hi, v.position.y);
    }
    for (auto& v : vh.vertices) {
      const float t = hi > lo ? (v.position.y - lo) / (hi - lo) : 1;
      Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t, bottom.b + (top.b - bottom.b) * t,
              bottom.a + (top.a - bottom.a) * t};
      v.color = v.color * c;
    }
  }
  void HashState(LayoutHasher& h) const override {
    h.Add(Vec2(top.r, top.g));
    h.Add(Vec2(top.b, bottom.r));
    h.Add(Vec2(bottom.g, bottom.b));
  }
};
KIVRA_REGISTER_COMPONENT(Gloss)

// A white rounded square with a soft edge, sliced at its radius.
Sprite Rounded(int size, float radius) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float cx = std::clamp(float(x) + 0.5f, radius, float(size) - radius);
      const float cy = std::clamp(float(y) + 0.5f, radius, float(size) - radius);
      const float a = std::clamp(radius - std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) + 0.5f, 0.0f, 1.0f);
      uint8_t* p = img.Row(y) + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(a * 255);
    }
  Sprite s = Sprite::Of(Texture::Create(std::move(img), {.mipmaps = false}), "rounded");
  s.border = Vec4(radius);
  return s;
}

// A ring, for a countdown filled round its centre.
Sprite Ring(int size, float thickness) {
  Image img(size, size);
  const float r = float(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r);
      const float a = std::clamp(std::min(r - d, d - (r - thickness)) + 0.5f, 0.0f, 1.0f);
      uint8_t* p = img.Row(y) + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = uint8_t(a * 255);
    }
  return Sprite::Of(Texture::Create(std::move(img), {.mipmaps = false}), "ring");
}

struct Showcase : UIFixture {
  Sprite rounded = Rounded(64, 24), ring = Ring(256, 30);
  Own<Node> events;
  std::vector<Own<Node>> keep;
  int revived = 0;

  Node* Add(Own<Node> n) {
    keep.push_back(n);
    return n.Get();
  }
  Node* Panel(const char* name, Node* parent, Vec2 size, Vec2 pos, Color top, Color bottom) {
    Node* n = Add(Box(name, parent, size, pos));
    auto* img = n->AddComponent<UIImage>();
    img->sprite = rounded;
    img->type = UIImage::ImageType::Sliced;
    auto* g = n->AddComponent<Gloss>();
    g->top = top;
    g->bottom = bottom;
    return n;
  }
  Text* Label(Node* parent, const char* name, std::string s, float size, Color c, TextAnchor a) {
    Node* n = Add(Fill(name, parent));
    auto* t = n->AddComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->color = c;
    t->alignment = a;
    t->raycastTarget = false;
    return t;
  }
  // A glossy button with a darker lip and a soft shadow below.
  Node* ButtonOf(Node* parent, const char* name, const char* label, Vec2 pos, const char* light, const char* dark,
                 const char* lip) {
    Panel("shadow", parent, {560, 130}, pos + Vec2(0, -16), Color(0, 0, 0, 0.18f), Color(0, 0, 0, 0.18f));
    Panel("lip", parent, {560, 130}, pos + Vec2(0, -8), Hex(lip), Hex(lip));
    Node* b = Panel(name, parent, {560, 130}, pos, Hex(light), Hex(dark));
    b->AddComponent<Button>()->transition = Selectable::Transition::ColorTintAndScale;
    Text* t = Label(b, "Text", label, 60, Color::White(), TextAnchor::MiddleCenter);
    t->outlineColor = Hex("#6B3F1C");
    t->outlineWidth = 0.1f;
    return b;
  }

  Node* list = nullptr;
  Node* viewport = nullptr;
  Node* toast = nullptr;
  Node* revive = nullptr;

  Showcase() {
    events = Node::Create("EventSystem");
    events->AddComponent<EventSystem>();
    ui.SetScreenSize({1080, 2160});
    // The game screen beneath.
    Node* sky = Add(Fill("Sky", root.Get()));
    sky->AddComponent<UIImage>();
    auto* g = sky->AddComponent<Gloss>();
    g->top = Hex("#5CC8FF");
    g->bottom = Hex("#DDF3FF");

    // The dialog: its own canvas on the dialog layer, dimming what is below.
    Node* dialog = Add(Fill("Dialog", root.Get()));
    auto* dc = dialog->AddComponent<Canvas>();
    dc->overrideSorting = true;
    dc->sortingLayerName = "Dialog";
    dialog->AddComponent<GraphicRaycaster>();
    Node* dim = Add(Fill("Dim", dialog));
    dim->AddComponent<UIImage>()->color = {0.1f, 0.12f, 0.2f, 0.55f};

    Node* frame = Panel("Frame", dialog, {900, 1560}, {0, -40}, Hex("#D18B45"), Hex("#A8652A"));
    Node* paper = Panel("Paper", frame, {852, 1512}, {0, 0}, Hex("#FFF9EA"), Hex("#FFF1D2"));
    Node* title = Panel("Title", frame, {600, 130}, {0, 760}, Hex("#FF8A8A"), Hex("#EE4B5F"));
    Text* tt = Label(title, "Text", "Keep going?", 64, Color::White(), TextAnchor::MiddleCenter);
    tt->outlineColor = Hex("#8E2436");
    tt->outlineWidth = 0.12f;
    Node* close = Panel("Close", frame, {110, 110}, {420, 740}, Hex("#FF8A8A"), Hex("#EE4B5F"));
    close->AddComponent<Button>();
    Label(close, "Text", "×", 72, Color::White(), TextAnchor::MiddleCenter);

    // A countdown ring three quarters full, with its number.
    Node* track = Add(Box("Track", paper, {240, 240}, {0, 520}));
    auto* ti = track->AddComponent<UIImage>();
    ti->sprite = ring;
    ti->color = Hex("#F6E3C0");
    Node* fill = Add(Box("Fill", paper, {240, 240}, {0, 520}));
    auto* fi = fill->AddComponent<UIImage>();
    fi->sprite = ring;
    fi->type = UIImage::ImageType::Filled;
    fi->fillMethod = UIImage::FillMethod::Radial360;
    fi->fillOrigin = 2;
    fi->fillAmount = 0.75f;
    fi->color = Hex("#FF9F1C");
    Label(fill, "Count", "4", 140, Hex("#6B3F1C"), TextAnchor::MiddleCenter);

    // The masked list: one row per language, laid out and sized by content.
    viewport = Panel("Viewport", paper, {760, 560}, {0, 60}, Hex("#FBEBCB"), Hex("#F6DFB4"));
    viewport->AddComponent<RectMask2D>();
    list = Add(Box("Content", viewport, {0, 0}));
    auto* lrt = list->rectTransform();
    lrt->SetAnchorMin({0, 1});
    lrt->SetAnchorMax({1, 1});
    lrt->SetPivot({0.5f, 1});
    auto* column = list->AddComponent<VerticalLayoutGroup>();
    column->padding = {24, 24, 20, 20};
    column->spacing = 14;
    column->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = viewport->AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(lrt);
    scroll->horizontal = false;
    const char* rows[][2] = {
        {"en", "Five tiles go back to the board."},
        {"vi", "Năm ô sẽ quay lại bàn chơi."},
        {"ru", "Пять плиток вернутся на поле."},
        {"th", "กระเบื้องห้าแผ่นจะกลับไปที่กระดาน"},
        {"ja", "5枚のタイルが盤面に戻ります。"},
        {"ko", "타일 다섯 개가 보드로 돌아갑니다."},
        {"zh-Hans", "五块瓷砖将回到棋盘上。"},
        {"zh-Hant", "五塊瓷磚將回到棋盤上。"},
        {"en", "Tap a tile to send it to the tray; three alike vanish together."},
    };
    for (auto& r : rows) {
      Node* row = Add(Box(r[0], list, {100, 10}));
      auto* t = row->AddComponent<Text>();
      t->text = r[1];
      t->language = r[0];
      t->fontSize = 42;
      t->color = Hex("#6B3F1C");
      t->alignment = TextAnchor::MiddleCenter;
    }
    // A toast from inside the list: its canvas sorts above everything and
    // escapes the list's mask.
    toast = Add(Box("Toast", list, {520, 100}));
    toast->AddComponent<LayoutElement>()->ignoreLayout = true;
    auto* tc = toast->AddComponent<Canvas>();
    tc->overrideSorting = true;
    tc->sortingLayerName = "Toast";
    toast->AddComponent<GraphicRaycaster>();
    auto* trt = toast->rectTransform();
    trt->SetAnchors({0.5f, 1}, {0.5f, 1});
    trt->SetAnchoredPosition({260, 10});
    auto* ti2 = toast->AddComponent<UIImage>();
    ti2->sprite = rounded;
    ti2->type = UIImage::ImageType::Sliced;
    ti2->color = {0.2f, 0.14f, 0.1f, 0.9f};
    Label(toast, "Text", "Saved ✓", 44, Color::White(), TextAnchor::MiddleCenter);

    revive = ButtonOf(paper, "Revive", "Revive  240", {0, -440}, "#8BE04E", "#43B530", "#2F8A20");
    revive->GetComponent<Button>()->onClick.Add(revive, [this] { ++revived; });
    ButtonOf(paper, "Free", "Free", {0, -620}, "#5CC8FF", "#2B8FE6", "#1F6DB8");
  }

  static Vec2 Centre(Node* n) {
    Vec3 c[4];
    n->rectTransform()->GetWorldCorners(c);
    return Vec2((c[0] + c[2]) * 0.5f);
  }
  std::string Top(Vec2 p) {
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(p, hits);
    return hits.empty() ? "" : hits.front().node->name();
  }
};
}  // namespace

TEST_F(Showcase, DialogDrawsAndHitsInOrderAndIsSavedAsAPicture) {
  Frames(2);
  // Hits follow drawing: the toast over the list, the list only inside its
  // mask, the dialog over the game screen.
  EXPECT_EQ(Top(Centre(toast)), "Toast");
  Node* row = list->child(2);
  EXPECT_EQ(Top(Centre(row)), row->name());
  Node* lastRow = list->child(8);
  EXPECT_NE(Top(Centre(lastRow)), lastRow->name()) << "below the mask: not hit";
  EXPECT_FALSE(Top(Centre(lastRow)).empty());
  EXPECT_EQ(Top({30, 30}), "Dim");
  // A tap on the button's label is the button's.
  EventSystem::InjectPointer(PointerPhase::Down, Centre(revive));
  EventSystem::InjectPointer(PointerPhase::Up, Centre(revive));
  Frames(1);
  EXPECT_EQ(revived, 1);
  Frames(30);  // the press transition is over

  const UIStats before = ui.stats;
  Frames(3);
  EXPECT_EQ(ui.stats.layoutRebuilds, before.layoutRebuilds) << "nothing changed: nothing laid out";
  EXPECT_EQ(ui.stats.textShapes, before.textShapes);
  EXPECT_EQ(ui.stats.meshRebuilds, before.meshRebuilds);

  auto window = Window::OpenHeadless(1080, 2160);
  if (!window->ReadbackDevice()) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
  Renderer renderer(window->device(), [&] { return window->ReadbackDevice(); });
  Renderer::SetCurrent(&renderer);
  const auto& s = window->screen();
  renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
  Frames(1);
  renderer.EndFrame();
  std::string error;
  auto img = renderer.ReadPixels(nullptr, &error);
  Renderer::SetCurrent(nullptr);
  ASSERT_TRUE(img) << error;
  ASSERT_TRUE(img->SavePng("ui-dialog.png", &error)) << error;
  // The toast is drawn over the list's edge, where the mask would have cut it.
  Vec2 t = Centre(toast) + Vec2(240, 0);
  const Color over = img->ColorAt(int(t.x), img->height - 1 - int(t.y));
  EXPECT_LT(over.r, 0.3f) << "dark toast, not the paper beneath";
}
