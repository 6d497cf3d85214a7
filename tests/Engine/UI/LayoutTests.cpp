/*
 * Checks the layout groups, the size fitter and the rebuild queue by placing children in a parent
 * of known size and comparing their rectangles with sums worked out by hand. Most tests force a
 * layout at once, while the column test also runs whole frames to count how often layout happens.
 * The queue test drives the pass directly and records the order of its callbacks around it.
 */
#include <string>
#include <utility>
#include <vector>

#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/LayoutElement.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Engine/UI/UISystem.h"
#include "UIFixture.h"

using namespace Kivra;
using namespace Kivra::Testing;

namespace {
// Adds helpers for reading a child's place within its parent and for making rows with a known
// preferred height.
struct LayoutTest : UIFixture {
  // The rectangle of a node in its parent's space: left, bottom, width, height.
  static Rect InParent(Node* n) {
    // The node's own rectangle is measured from its pivot, so adding the local position moves it
    // into the parent's space and makes results independent of the child's pivot.
    Rect r = n->rectTransform()->rect();
    Vec3 p = n->localPosition();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
  }
  // The 10 by 10 starting size is meant to be overwritten: a result that still shows 10 was never
  // laid out.
  Own<Node> Row(const char* name, Node* parent, float preferredHeight) {
    auto n = Box(name, parent, {10, 10});
    auto* e = n->AddComponent<LayoutElement>();
    e->preferredHeight_ = preferredHeight;
    return n;
  }
};

// Notes what it hears around a layout pass, with the width the column had.
class RebuildListener : public Component, public ILayoutRebuildTarget {
  KIVRA_COMPONENT(RebuildListener, Component)
 public:
  std::vector<std::pair<std::string, float>> heard;
  // Must be set before the listener is queued, because both callbacks read the height through it.
  Ref<RectTransform> watched;
  void Rebuild(CanvasUpdate stage) override {
    // Stores the height at the time of the call, which is how the test tells a callback before the
    // fit from one after it.
    heard.emplace_back(stage == CanvasUpdate::Prelayout ? "pre" : "post", watched->rect().height);
  }
  void LayoutComplete() override { heard.emplace_back("complete", watched->rect().height); }
};
KIVRA_REGISTER_COMPONENT(RebuildListener)
}  // namespace

// Follows one column from a forced layout through a text change and a hidden row, checking places
// as well as the number of passes.
TEST_F(LayoutTest, AColumnStacksItsRowsAndAFitterSizesIt) {
  auto list = Box("List", root.Get(), {400, 100});
  // With the pivot at the top edge the column grows downwards when fitted, so its top stays at y =
  // 0 and rows have negative positions.
  list->rectTransform()->SetPivot({0.5f, 1});
  auto* column = list->AddComponent<VerticalLayoutGroup>();
  column->padding = {10, 10, 20, 20};
  column->spacing = 5;
  // Keeps each row at its preferred height, so the sums below are exact.
  column->childForceExpandHeight = false;
  auto* fitter = list->AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto a = Row("a", list.Get(), 50), b = Row("b", list.Get(), 80);
  auto label = Box("label", list.Get(), {10, 10});
  auto* text = label->AddComponent<Text>();
  text->fontSize = 40;
  text->text = "one line";

  LayoutRebuilder::ForceRebuildLayoutImmediate(list->rectTransform());
  const float line = text->preferredHeight();
  EXPECT_GT(line, 30);
  // Padding and gaps around the three rows: 20 + 50 + 5 + 80 + 5 + line + 20, that is 180 + line.
  EXPECT_FLOAT_EQ(list->rectTransform()->size().y, 20 + 50 + 5 + 80 + 5 + line + 20);
  const float top = 0;  // pivot at the top
  // Half of 400 less the padding of 10 gives x = -190 and width 380. Row a ends at -20 - 50 = -70,
  // and b at -70 - 5 - 80 = -155.
  EXPECT_EQ(InParent(a.Get()), (Rect{-190, top - 70, 380, 50}));
  EXPECT_EQ(InParent(b.Get()), (Rect{-190, top - 155, 380, 80}));
  EXPECT_FLOAT_EQ(InParent(label.Get()).height, line);

  // Only a change lays out again, in the layout phase.
  Frames(2);
  const uint64_t before = ui.stats.layoutRebuilds;
  Frames(3);
  EXPECT_EQ(ui.stats.layoutRebuilds, before);
  text->text = "two lines of text that wrap at four hundred";
  Frames(1);
  EXPECT_EQ(ui.stats.layoutRebuilds, before + 1);
  EXPECT_GT(list->rectTransform()->size().y, 180 + line * 1.5f);
  b->SetActive(false);
  Frames(1);
  EXPECT_EQ(ui.stats.layoutRebuilds, before + 2);
  // With b gone the label's top edge is right after a: -20 - 50 - 5 = -75.
  EXPECT_FLOAT_EQ(InParent(label.Get()).y + InParent(label.Get()).height, top - 75) << "closes the gap";
  Frames(2);
  // The fitter's own resizing must not ask for another pass, or the count would go on rising in a
  // still scene.
  EXPECT_EQ(ui.stats.layoutRebuilds, before + 2);
}

// After the fixed 100 is taken from 600, the remaining 500 is split 1 to 2, giving 166.7 and
// 333.3.
TEST_F(LayoutTest, RowsShareSpaceByFlexibleWeight) {
  auto bar = Box("Bar", root.Get(), {600, 100});
  auto* row = bar->AddComponent<HorizontalLayoutGroup>();
  row->spacing = 0;
  row->childForceExpandWidth = false;
  auto fixed = Box("fixed", bar.Get());
  fixed->AddComponent<LayoutElement>()->preferredWidth_ = 100;
  auto one = Box("one", bar.Get());
  one->AddComponent<LayoutElement>()->flexibleWidth_ = 1;
  auto two = Box("two", bar.Get());
  two->AddComponent<LayoutElement>()->flexibleWidth_ = 2;
  LayoutRebuilder::ForceRebuildLayoutImmediate(bar->rectTransform());
  EXPECT_FLOAT_EQ(InParent(fixed.Get()).width, 100);
  EXPECT_FLOAT_EQ(InParent(one.Get()).width, 500.0f / 3);
  EXPECT_FLOAT_EQ(InParent(two.Get()).width, 1000.0f / 3);
  // The right edge of the last child meets the bar's at 600 / 2 = 300, so the shares use up all
  // the space.
  EXPECT_FLOAT_EQ(InParent(two.Get()).x + InParent(two.Get()).width, 300);
  EXPECT_FLOAT_EQ(InParent(one.Get()).height, 100) << "children fill the row's height";
}

// Five cells in three columns leave the second row partly filled, which shows both where rows
// break and how many count towards the height.
TEST_F(LayoutTest, GridsFillByRowsFromTheirStartCorner) {
  auto grid = Box("Grid", root.Get(), {400, 400});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 3;
  g->childAlignment = TextAnchor::UpperCenter;
  std::vector<Own<Node>> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Box("cell", grid.Get()));
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
  // Three columns of 100 with gaps of 10 are 320 wide, centred: the first at -160.
  EXPECT_EQ(InParent(cells[0].Get()), (Rect{-160, 150, 100, 50}));
  // The third column starts two pitches on: -160 + 2 * (100 + 10) = 60. The next row lies one
  // pitch lower, at 150 - (50 + 10) = 90.
  EXPECT_EQ(InParent(cells[2].Get()), (Rect{60, 150, 100, 50}));
  EXPECT_EQ(InParent(cells[3].Get()), (Rect{-160, 90, 100, 50}));
  // Two rows and one gap: 50 + 10 + 50 = 110, regardless of the grid's actual height of 400.
  EXPECT_FLOAT_EQ(g->preferredHeight(), 110);
  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
  // Filling from the right puts the first cell where the third one was.
  EXPECT_EQ(InParent(cells[0].Get()).x, 60);
}

// Covers the life of a queue entry: queued twice, told once, withdrawn, and left behind by a
// destroyed component.
TEST_F(LayoutTest, AQueuedComponentHearsAroundOneLayoutPass) {
  auto column = Box("Column", root.Get(), {100, 10});
  column->AddComponent<VerticalLayoutGroup>();
  column->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto row = Row("Row", column.Get(), 40);
  auto* listener = column->AddComponent<RebuildListener>();
  listener->watched = column->rectTransform();
  UISystem& ui = UISystem::Get();
  // The listener is passed twice because it is both the component that is queued and the target
  // that receives the calls.
  ui.RegisterForLayoutRebuild(*listener, *listener);
  ui.RegisterForLayoutRebuild(*listener, *listener);  // once, however often queued
  ui.UpdateLayout();
  using Heard = std::vector<std::pair<std::string, float>>;
  // The column starts 10 high and is fitted to its row's 40, so the recorded heights show on which
  // side of the pass each call came.
  EXPECT_EQ(listener->heard, (Heard{{"pre", 10}, {"post", 40}, {"complete", 40}})) << "before, then after the fit";
  listener->heard.clear();
  ui.UpdateLayout();
  EXPECT_TRUE(listener->heard.empty()) << "told once, then out of the queue";

  ui.RegisterForLayoutRebuild(*listener, *listener);
  ui.UnregisterForLayoutRebuild(*listener);
  EXPECT_FALSE(ui.IsQueuedForLayoutRebuild(*listener));
  ui.RegisterForLayoutRebuild(*listener, *listener);
  listener->DestroyImmediate();  // its owner gone before the pass
  // Nothing is read from the destroyed listener afterwards; the check is that the pass gets
  // through with its entry's owner gone.
  ui.UpdateLayout();
}
