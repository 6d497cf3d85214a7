// Pools of template instances: prefilling, limits on what is kept and made,
// returns counted once, and the UI strategy's layers.
#include <gtest/gtest.h>

#include "Engine/Scene/Template.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/GameObjectPool.h"
#include "ZorvFramework/Scripts/Tools/LayerDefine.h"

using namespace ZorvFramework;
using namespace framework_test;

namespace {

// Counts how often pooled instances are reset. The count is static and so shared by all instances,
// which is why the fixture's constructor zeroes it before each test.
class CardReset : public PoolObjectComponent {
  KIVRA_COMPONENT(CardReset, PoolObjectComponent)
 public:
  static inline int resets = 0;
  void OnReset2Cache() override { ++resets; }
};
KIVRA_REGISTER_COMPONENT(CardReset)

struct PoolTest : FrameworkFixture {
  // The Icon child shows that a whole tree is instantiated and that a layer change reaches below
  // the root.
  Kivra::Own<Kivra::Template> card = Kivra::Template::Create(
      "GameCard", *Kivra::Json::Parse(R"({"name": "GameCard", "components": [{"type": "CardReset"}],
                                          "children": [{"name": "Icon"}]})"));
  PoolTest() { CardReset::resets = 0; }
  GameObjectPoolMgr& Mgr() { return *GameObjectPoolMgr::S(); }
};

}  // namespace

TEST_F(PoolTest, APoolPrefillsItsContainerAndMakesMoreWhenEmpty) {
  Mgr().AddPool("CardItemPool", card, 100, 10);
  GameObjectPool* pool = Mgr().group()->GetPool("CardItemPool");
  ASSERT_TRUE(pool);
  Kivra::Node* container = pool->container();
  EXPECT_EQ(container->name(), "CardItemPool");
  EXPECT_EQ(container->childCount(), 10u);
  EXPECT_FALSE(container->activeSelf()) << "spares are inactive under their container";
  EXPECT_EQ(pool->currentCount(), 10);

  std::vector<Kivra::Node*> handed;
  // The first ten calls empty the prefilled cache, so the eleventh has to instantiate the template
  // and createCount goes from 10 to 11.
  for (int i = 0; i < 11; ++i) handed.push_back(Mgr().Allocate("CardItemPool"));
  EXPECT_EQ(pool->createCount(), 11) << "the 11th is made";
  EXPECT_EQ(handed.back()->name(), "CardItemPool");
  ASSERT_TRUE(handed.back()->Find("Icon"));

  auto board = Kivra::Node::Create("Board");
  handed[0]->SetParent(board.Get());
  Mgr().Recycle(handed[0]);
  Mgr().Recycle(handed[0]);
  // All spares were handed out, so the first return brings the count from 0 to 1. Were the second
  // one cached too, two later callers would be given the same node.
  EXPECT_EQ(pool->currentCount(), 1) << "a second return of one tile keeps one copy";
  EXPECT_EQ(handed[0]->parent(), container);
  // Ten resets come from the prefill, which puts its spares through the same reset, and one from
  // the first return. The ignored second return adds none.
  EXPECT_EQ(CardReset::resets, 10 + 1) << "each return resets the tile";
}

TEST_F(PoolTest, AFullCacheDestroysTheReturnAfterItsReset) {
  // Keeps at most 2 spares and prefills none, so the three allocations below each make an instance
  // and the third return finds the cache full.
  Kivra::Own<GameObjectPool> pool = Mgr().CreatePool("Small", card, 2, 0, nullptr);
  Kivra::Node* a = pool->Allocate();
  Kivra::Node* b = pool->Allocate();
  Kivra::Node* c = pool->Allocate();
  pool->Recycle(a);
  pool->Recycle(b);
  CardReset::resets = 0;
  pool->Recycle(c);
  EXPECT_EQ(CardReset::resets, 1);
  // Destruction is deferred, which is why c can still be read here.
  EXPECT_TRUE(c->IsDestroyPending());
  EXPECT_EQ(pool->currentCount(), 2);

  // a, b and c already count as the three made, and destroying c does not lower that number. The
  // next two calls reuse the cached a and b; another would need a fourth instance, so it gets
  // null.
  pool->SetMaxCreateCount(3);
  pool->Allocate();
  pool->Allocate();
  EXPECT_EQ(pool->Allocate(), nullptr) << "at the create limit";

  // A maximum of 0 means no limit. Five spares are prefilled, three more are made for the eight
  // calls, and all eight are kept on return.
  Kivra::Own<GameObjectPool> unlimited = Mgr().CreatePool("Unlimited", card, 0, 5, nullptr);
  EXPECT_EQ(unlimited->currentCount(), 5);
  std::vector<Kivra::Node*> many;
  for (int i = 0; i < 8; ++i) many.push_back(unlimited->Allocate());
  for (auto* n : many) unlimited->Recycle(n);
  EXPECT_EQ(unlimited->currentCount(), 8) << "no limit refuses a return";
}

TEST_F(PoolTest, NamesThatNoPoolHasAreLogged) {
  Mgr().AddPool("CardItemPool", card, 10, 1);
  Mgr().AddPool("CardItemPool", card, 10, 1);
  EXPECT_TRUE(log.Has("Already Init GameObjectPool:CardItemPool"));
  Kivra::Node* tile = Mgr().Allocate("CardItemPool");
  // An instance carries its pool's name, and Recycle finds the pool by that name, so a renamed
  // node can no longer be returned through the manager.
  tile->SetName("Tile_3_4");
  Mgr().Recycle(tile);
  EXPECT_TRUE(log.Has("Recycle Not Find Pool:Tile_3_4"));
  EXPECT_EQ(Mgr().Allocate("Nope"), nullptr);
  EXPECT_TRUE(log.Has("Allocate Not Find Pool:Nope"));
}

TEST_F(PoolTest, UIInstancesStayActiveAndMoveBetweenLayers) {
  Kivra::Own<GameObjectPoolGroup> group = Mgr().CreatePoolGroup(&UIPoolStrategy::S());
  group->AddPool("Cells", card, 5, 1);
  GameObjectPool* pool = group->GetPool("Cells");
  EXPECT_TRUE(pool->container()->activeSelf());
  Kivra::Node* cell = group->Allocate("Cells");
  EXPECT_EQ(cell->layer(), LayerDefine::LAYER_UI);
  EXPECT_EQ(cell->Find("Icon")->layer(), LayerDefine::LAYER_UI);
  group->Recycle(cell);
  // Under this strategy the container stays active, and a returned instance is set apart by its
  // layer instead. The whole tree moves from LAYER_UI to LAYER_HIDE_UI, children included.
  EXPECT_EQ(cell->Find("Icon")->layer(), LayerDefine::LAYER_HIDE_UI);
  group->RemoveAllPool(false);
  EXPECT_FALSE(group->HasPool("Cells"));
}
