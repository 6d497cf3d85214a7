// The recycling scroll view: cells only around the view, added and returned
// as it scrolls, positions in items, a fling that dies down; drawn into
// ui-carousel.png.
#include "ComponentFixture.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Framework/UIModule/Components/List/CellCarousel.h"

namespace UITest {
namespace {

using namespace ZorvFramework;
using Kivra::Vec2;

// Builds the carousel and has each cell show its item's index as its label, which lets the tests
// see whether a reused cell was filled again for its new item. The list pointer belongs to the
// tree that root owns and is valid only as long as root is.
struct CarouselTest : ComponentTest {
  Kivra::Own<Kivra::Node> root;
  ListView* list = nullptr;
  std::vector<int> filled;
  void SetUp() override {
    ComponentTest::SetUp();
    root = Build("Carousel");
    list = root->Find("List")->GetComponent<ListView>();
    list->cellUpdateDelegate = [this](Kivra::RectTransform* cell, int index) {
      filled.push_back(index);
      cell->node()->Find("Label")->GetComponent<Kivra::Text>()->text = "Item " + std::to_string(index);
    };
  }
  // Cells in use are the children of the content, so a cell given back no longer counts.
  int Cells() const { return int(list->content()->node()->childCount()); }
  // A positive y moves the content up and brings later items into view, a negative one earlier
  // items. The two frames give the list time to add and return cells.
  void ScrollBy(float y) {
    list->content()->SetAnchoredPosition(list->content()->anchoredPosition() + Kivra::Vec2(0, y));
    Frames(2);
  }
};

TEST_F(CarouselTest, OnlyTheCellsAroundTheViewExistAndTheyFollowTheScroll) {
  list->totalCount = 100;
  list->RefillCells(0);
  Frames(1);
  // 960 units of view over rows of 132: eight cells, the one below and
  // those within the threshold.
  EXPECT_GE(Cells(), 8);
  EXPECT_LE(Cells(), 10);
  EXPECT_EQ(list->itemTypeStart, 0);
  // The range is half open: itemTypeStart has a cell and itemTypeEnd is one past the last, so
  // their difference is the number of cells.
  EXPECT_EQ(list->itemTypeEnd - list->itemTypeStart, Cells());
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0, 1e-3f) << "0 at the top";

  // Goes row by row, so cells are returned and reused along the way. 40 rows of the 92 or so that
  // can be scrolled give a position near 0.43, inside the range checked below.
  for (int i = 0; i < 40; ++i) ScrollBy(132);
  EXPECT_GT(list->itemTypeStart, 30) << "rows that left at the top went back";
  EXPECT_LE(Cells(), 12);
  EXPECT_EQ(list->itemTypeEnd - list->itemTypeStart, Cells());
  auto* first = list->GetCellAtIndex(list->itemTypeStart);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->node()->Find("Label")->GetComponent<Kivra::Text>()->text,
            "Item " + std::to_string(list->itemTypeStart));
  EXPECT_EQ(list->GetCellAtIndex(list->itemTypeStart - 1), nullptr);
  const float p = list->verticalNormalizedPosition();
  EXPECT_GT(p, 0.3f);
  EXPECT_LT(p, 0.7f);

  // Setting a position in items lands at the end's cells.
  list->SetVerticalNormalizedPosition(1);
  Frames(4);
  EXPECT_EQ(list->itemTypeEnd, 100);
  ScrollBy(500);  // past the end: pulled back
  // One second for the pull back to the end to settle.
  Frames(60);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 0.01f);
}

TEST_F(CarouselTest, AFlingDiesDownAndClearingEmptiesTheList) {
  list->totalCount = 100;
  list->RefillCells(0);
  Frames(3);
  list->m_Velocity = {0, 3000};
  Frames(1);
  // With 0.135 left after a second, one frame keeps 0.135 to the power of 1/60, about 0.967, so
  // 3000 falls to roughly 2900.
  const float speed = list->m_Velocity.y;
  EXPECT_LT(speed, 3000);
  EXPECT_GT(speed, 2000) << "0.135 of it left after a second";
  // Slowing from 3000 to below 1 takes about 4 s, or 240 frames. The limit of 600 makes a fling
  // that never ends fail the test and not hang it.
  for (int i = 0; i < 600 && list->m_Velocity.y != 0; ++i) Frames(1);
  EXPECT_EQ(list->m_Velocity.y, 0) << "stopped below one unit a second";
  EXPECT_GT(list->itemTypeStart, 0);

  list->ClearCells();
  EXPECT_EQ(Cells(), 0);
  // Clearing resets the count as well, so it has to be set again before the next refill.
  EXPECT_EQ(list->totalCount, 0);
  EXPECT_EQ(list->verticalNormalizedPosition(), 0.5f) << "no cells: the middle";
}

TEST_F(CarouselTest, AnEndlessListGrowsBothWays) {
  // A negative count means no first or last item, so indices may go below 0.
  list->totalCount = -1;
  list->RefillCells(0);
  Frames(3);
  ScrollBy(-400);  // upward past index 0
  Frames(2);
  EXPECT_LT(list->itemTypeStart, 0);

  // Reversed, a refill from 0 starts at the far end.
  list->totalCount = 50;
  list->reverseDirection = true;
  list->RefillCells(0);
  // Read before any frame runs: the range starts at the total and grows down from there.
  EXPECT_EQ(list->itemTypeStart, 50);
}

TEST_F(CarouselTest, AReversedListFillsFromTheFarEndAndScrollsBackToTheFirst) {
  // A reversed list grows from the content's bottom edge.
  Kivra::RectTransform* content = list->content();
  // Only the y values change; the horizontal anchors and pivot keep what the template gave them.
  content->SetAnchors({content->anchorMin().x, 0}, {content->anchorMax().x, 0});
  content->SetPivot({content->pivot().x, 0});
  list->totalCount = 50;
  list->reverseDirection = true;
  list->RefillCells(0);
  Frames(3);
  EXPECT_EQ(list->itemTypeEnd, 50);
  EXPECT_GE(Cells(), 8);
  EXPECT_LE(Cells(), 10);
  // Stops the test on a mismatch, since the cells looked up below are used without a null check.
  ASSERT_EQ(list->itemTypeEnd - list->itemTypeStart, Cells());
  auto label = [](Kivra::RectTransform* cell) {
    return cell->node()->Find("Label")->GetComponent<Kivra::Text>()->text;
  };
  EXPECT_EQ(label(list->GetCellAtIndex(49)), "Item 49");
  EXPECT_EQ(content->node()->child(Cells() - 1), list->GetCellAtIndex(49)->node()) << "the last item at the bottom";

  // 60 rows are more than the list has, so this runs into the first item, and the frames after it
  // let the overshoot settle.
  for (int i = 0; i < 60; ++i) ScrollBy(-132);
  Frames(60);
  EXPECT_EQ(list->itemTypeStart, 0) << "the first item reached at the top";
  EXPECT_LE(Cells(), 12) << "rows that left at the bottom went back";
  EXPECT_EQ(list->itemTypeEnd - list->itemTypeStart, Cells());
  for (int i = list->itemTypeStart; i < list->itemTypeEnd; ++i)
    EXPECT_EQ(label(list->GetCellAtIndex(i)), "Item " + std::to_string(i));

  for (int i = 0; i < 60; ++i) ScrollBy(132);
  Frames(60);
  EXPECT_EQ(list->itemTypeEnd, 50) << "and back down to the last";
  EXPECT_EQ(list->itemTypeEnd - list->itemTypeStart, Cells());
  EXPECT_LE(Cells(), 12);
}

TEST_F(CarouselTest, AHidingScrollbarShowsOnlyWhileThereIsMoreToSee) {
  list->m_VerticalScrollbarVisibility = CellCarousel::ScrollbarVisibility::AutoHideAndExpandViewport;
  list->m_VerticalScrollbarSpacing = 4;
  // Three rows of 132 are 396 units in a view of 960, so there is nothing to scroll.
  list->totalCount = 3;
  list->RefillCells(0);
  Frames(2);
  Kivra::Node* bar = root->Find("List/Bar");
  EXPECT_FALSE(bar->activeSelf()) << "three rows fit";
  EXPECT_EQ(list->m_Viewport->sizeDelta().x, 0) << "the view takes the bar's room";
  list->totalCount = 100;
  list->RefillCells(0);
  Frames(2);
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(list->m_Viewport->sizeDelta().x, -20);
  auto* scrollbar = bar->GetComponent<Kivra::Scrollbar>();
  // About eight of 100 items are in view; the tolerance accepts six to ten.
  EXPECT_NEAR(scrollbar->size, 8.0f / 100, 0.02f) << "the share of the items in view";
}

// Enabling and disabling follow each other without a frame between them, so the queue is seen
// before the layout pass can empty it.
TEST_F(CarouselTest, EnablingQueuesTheViewForOneLayoutPassAndDisablingTakesItOut) {
  list->totalCount = 100;
  list->RefillCells(0);
  Frames(1);
  EXPECT_TRUE(list->hasRebuiltLayout()) << "the pass after enabling read the bounds";
  auto& ui = Kivra::UISystem::Get();
  list->SetEnabled(false);
  EXPECT_FALSE(list->hasRebuiltLayout());
  list->SetEnabled(true);
  EXPECT_TRUE(ui.IsQueuedForLayoutRebuild(*list));
  list->SetEnabled(false);
  EXPECT_FALSE(ui.IsQueuedForLayoutRebuild(*list)) << "a disabled view hears no pass";
  list->SetEnabled(true);
  list->content()->SetAnchoredPosition({list->content()->anchoredPosition().x, 132 * 5});
  Frames(1);
  EXPECT_TRUE(list->hasRebuiltLayout());
  EXPECT_GT(list->itemTypeStart, 0) << "the view follows a content moved while it was off";
}

TEST_F(CarouselTest, TheCarouselIsDrawn) {
  list->totalCount = 100;
  list->RefillCells(0);
  Frames(3);
  // Stops 50 units into a row, so the picture shows rows cut off at the edge of the view.
  ScrollBy(132 * 3 + 50);
  auto img = Picture("ui-carousel.png");
  if (!img) GTEST_SKIP() << "no offscreen OpenGL ES 3 for the picture";
}

}  // namespace
}  // namespace UITest
