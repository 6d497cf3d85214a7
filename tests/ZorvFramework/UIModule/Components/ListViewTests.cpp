// The recycling list views: a hundred items through a dozen cells, what a
// scroll renders, the content's size and the cells' places per layout, moves
// by index, taps to indexes; drawn into ui-lists.png.
#include <set>

#include "ComponentFixture.h"
#include "Engine/UI/Graphics/Text.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/List/IUListView.h"

namespace UITest {

// Cells whose width grows with their index, for the list of sizes per index.
class WideCell final : public ZorvFramework::IUListItemView {
  KIVRA_COMPONENT(WideCell, ZorvFramework::IUListItemView)
 public:
  Kivra::Vec2 GetItemSize(int index) override { return {120.0f + 40.0f * float(index % 3), 220}; }
};
KIVRA_REGISTER_COMPONENT(WideCell)

namespace {

using namespace ZorvFramework;
using Kivra::Vec2;

struct ListTest : ComponentTest {
  Kivra::Own<Kivra::Node> root;
  std::vector<int> rendered;

  void SetUp() override {
    ComponentTest::SetUp();
    root = Build("Lists");
  }
  template <class V>
  V* View(const char* name) {
    auto* v = root->Find(name)->GetComponent<V>();
    v->SetCellRenderAction([this](Kivra::RectTransform* cell, int index) {
      rendered.push_back(index);
      if (auto* label = cell->node()->Find("Label")) label->GetComponent<Kivra::Text>()->text = std::to_string(index);
    });
    return v;
  }
  static int Active(const IUListView* v) {
    int n = 0;
    for (auto& c : v->cells()) n += c.handlerObject()->activeSelf() ? 1 : 0;
    return n;
  }
  // Scrolls the content by `y` units and lets the view see it.
  void ScrollTo(IUListView* v, float y) {
    v->content->SetAnchoredPosition({v->content->anchoredPosition().x, y});
    Frames(1);
  }
};

TEST_F(ListTest, AHundredItemsGoThroughAboutAsManyCellsAsFitAndReuseThem) {
  auto* list = View<USimpleListView>("Simple");
  list->SetDataCount(100);
  // 1100 units of view over rows of 100 + 12: ten rows and one more.
  EXPECT_EQ(list->GetMaxShowItemNum(), 11);
  EXPECT_EQ(list->cells().size(), 11u);
  EXPECT_EQ(rendered, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(list->content->sizeDelta(), Vec2(480, 24 + 100 * 100 + 99 * 12));

  // Less than a row: nothing new. One row: index 11 alone, in a reused cell.
  rendered.clear();
  ScrollTo(list, 50);
  EXPECT_TRUE(rendered.empty());
  ScrollTo(list, 12 + 112);
  EXPECT_EQ(rendered, std::vector<int>{11});
  EXPECT_EQ(list->cells().size(), 11u);
  EXPECT_EQ(list->GetCellRootByIndex(0), nullptr) << "the row that left is freed";
  EXPECT_EQ(Active(list), 11);

  // All the way down, a row at a time, and back: the cells never grow.
  std::set<int> seen(rendered.begin(), rendered.end());
  for (float y = 124; y <= list->content->sizeDelta().y - 1100; y += 112) {
    ScrollTo(list, y);
    seen.insert(rendered.begin(), rendered.end());
  }
  EXPECT_EQ(seen.size(), 100u - 11) << "every row from 11 to 99 was rendered";
  EXPECT_EQ(list->cells().size(), 11u);
  EXPECT_NE(list->GetCellRootByIndex(99), nullptr);

  // Setting the same count again renders every visible index again.
  ScrollTo(list, 0);
  rendered.clear();
  list->SetDataCount(100);
  EXPECT_EQ(rendered.size(), 11u);
}

TEST_F(ListTest, EmptyAndSingleListsAndTheirSteps) {
  auto* list = View<USimpleListView>("Simple");
  std::vector<float> progress;
  list->SetProgressAction([&](float p) { progress.push_back(p); });
  list->SetDataCount(0);
  EXPECT_TRUE(list->cells().empty());
  EXPECT_EQ(list->content->sizeDelta().y, 24) << "padding, no spacing";
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1);

  list->padding.y = 2000;  // one row that still scrolls
  list->SetDataCount(1);
  EXPECT_TRUE(std::isinf(list->cellPrecent()));
  list->Move2Next();
  Frames(30);
  EXPECT_EQ(list->m_ScrollRect->verticalNormalizedPosition(), 1);
  list->Move2Pre();
  Frames(30);
  EXPECT_EQ(list->m_ScrollRect->verticalNormalizedPosition(), 0);

  // A cell of no size fits nowhere: one cell, and no division by its size.
  list->itemSize = {0, 0};
  list->spacing = {0, 0};
  list->SetDataCount(100);
  EXPECT_EQ(list->GetMaxShowItemNum(), 1);
  EXPECT_EQ(list->GetStartIndex(), 0);
  EXPECT_EQ(Active(list), 1);
}

TEST_F(ListTest, MovesByIndexClampIntoTheList) {
  auto* list = View<USimpleListView>("Simple");
  list->SetDataCount(100);
  list->MoveByIndex(50);
  Frames(30);
  const float mid = list->m_ScrollRect->verticalNormalizedPosition();
  EXPECT_GT(mid, 0.4f);
  EXPECT_LT(mid, 0.6f);
  list->MoveByIndex(-3);
  Frames(30);
  EXPECT_EQ(list->m_ScrollRect->verticalNormalizedPosition(), 1) << "the first cell, at the top";
  list->MoveByIndex(105);
  Frames(30);
  EXPECT_EQ(list->m_ScrollRect->verticalNormalizedPosition(), 0);
  list->Jump2Index(0);
  EXPECT_EQ(list->m_ScrollRect->verticalNormalizedPosition(), 1);
}

TEST_F(ListTest, AGridPlacesRowsAndATapFindsItsCell) {
  auto* grid = View<UGridListView>("Grid");
  int clicked = -1;
  grid->SetItemClickAction([&](int i) { clicked = i; });
  grid->SetItemClickAction(nullptr);  // a null action keeps the old one
  grid->SetDataCount(40);
  // 480 across cells of 140 + 12: three a row.
  EXPECT_EQ(grid->numPerRow, 3);
  EXPECT_EQ(grid->content->sizeDelta().y, 24 + 14 * 140 + 13 * 12);
  EXPECT_EQ(grid->GetItemAnchorPos(4), Vec2(152 - 170 + 12, grid->content->sizeDelta().y / 2 - 70 - 152 - 12));
  Kivra::RectTransform* cell = grid->GetCellRootByIndex(4);
  ASSERT_NE(cell, nullptr);
  const Vec2 at = Centre(cell->node());
  EXPECT_EQ(grid->IndexAt(at), 4);
  EXPECT_EQ(grid->IndexAt(at + Vec2(69, 0)), 4);
  EXPECT_EQ(grid->IndexAt(at + Vec2(76, 0)), -1) << "the gap between cells";
  EXPECT_EQ(grid->IndexAt(at + Vec2(90, 0)), 5);
  Tap(at);
  EXPECT_EQ(clicked, 4);
}

TEST_F(ListTest, ARowOfSizesPerIndexAndAlignedRows) {
  auto* row = View<USimpleDiffSizeListView>("Row");
  row->SetDataCount(12);
  // Widths 120, 160, 200 in turn, each with 12 of spacing.
  EXPECT_EQ(row->content->sizeDelta().x, 4 * (132 + 172 + 212));
  const float W = row->content->sizeDelta().x;
  EXPECT_EQ(row->GetItemAnchorPos(1), Vec2(132 + 172 - W / 2 - 80, 0));
  row->content->SetAnchoredPosition({-(132 + 172 + 10), row->content->anchoredPosition().y});
  EXPECT_EQ(row->GetStartIndex(), 2);
  row->alignment = IUListView::Alignment::Top;
  EXPECT_EQ(row->GetItemAnchorPos(0).y, -(300 - 220) / 2.0f);

  auto* simple = root->Find("Simple")->GetComponent<USimpleListView>();
  simple->layout = IUListView::Layout::Horizontal;
  simple->SetDataCount(5);
  simple->alignment = IUListView::Alignment::Top;
  const float H = simple->content->sizeDelta().y;
  EXPECT_EQ(simple->GetItemAnchorPos(0).y, -12 - (H - 100) / 2) << "Top sits below the centre line";
  simple->alignment = IUListView::Alignment::Bottom;
  EXPECT_EQ(simple->GetItemAnchorPos(0).y, -12 + (H - 100) / 2);
}

TEST_F(ListTest, ProtectedScrollViewsStayInside) {
  auto* scroll = root->Find("Grid")->GetComponent<Kivra::ScrollRect>();
  auto* guard = root->Find("Grid")->AddComponent<ScrollRectProtect>();
  ASSERT_EQ(guard->m_Rect.Get(), scroll);
  View<UGridListView>("Grid")->SetDataCount(40);
  scroll->content->SetAnchoredPosition({scroll->content->anchoredPosition().x, -300});  // pulled past the top
  guard->Update();
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1);
  const Vec2 inside = scroll->normalizedPosition();
  guard->Update();
  EXPECT_EQ(scroll->normalizedPosition(), inside);
}

TEST_F(ListTest, ListsAreDrawn) {
  View<USimpleListView>("Simple")->SetDataCount(100);
  View<UGridListView>("Grid")->SetDataCount(40);
  auto* row = View<USimpleDiffSizeListView>("Row");
  // A cell of its own size, as its owner would give it.
  row->SetCellRenderAction([row](Kivra::RectTransform* cell, int index) {
    cell->SetSizeDelta(row->GetItemSize(index));
    cell->node()->Find("Label")->GetComponent<Kivra::Text>()->text = std::to_string(index);
  });
  row->SetDataCount(12);
  ScrollTo(root->Find("Simple")->GetComponent<USimpleListView>(), 3 * 112 + 40);
  auto img = Picture("ui-lists.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
}

}  // namespace
}  // namespace UITest
