// The UI data table and the ids of names.
#include "UIFixture.h"

namespace UITest {

// Known to the tests only by its name: no line names the class.
UITEST_PROBE(ProbeByName, ProbePanel)
ZORV_REGISTER_PANEL(ProbeByName, 0, 0)

namespace {

TEST(UIDataTable, NamesHashToStableIds) {
  struct Case {
    const char* name;
    int32_t id;
  } cases[] = {{"", 371857150}, {"HomePanel", -137618487}};
  for (auto& c : cases) EXPECT_EQ(UIDataTable::StringHash(c.name), c.id) << c.name;
  // Read as UTF-16 units up to the first zero: a character past U+FFFF is two units.
  EXPECT_EQ(UIDataTable::StringHash(std::string("Home\0Panel", 10)), UIDataTable::StringHash("Home"));
  // The first string is U+1F381, stored as the two units D83C DF81; the second is the replacement
  // character U+FFFD. Equal hashes would mean that characters past U+FFFF are collapsed into one
  // placeholder.
  EXPECT_NE(UIDataTable::StringHash("\xF0\x9F\x8E\x81"), UIDataTable::StringHash("\xEF\xBF\xBD"));
}

TEST(UIDataTable, TheFirstRegistrationOfAnIdStays) {
  UIDataTable::AddPanelData(777001, "First", nullptr, false, 3);
  // The second call with the same id changes nothing: name, singleton flag and cache count all
  // stay as first given.
  UIDataTable::AddPanelData(777001, "Second", nullptr, true, 0);
  UIData* d = UIDataTable::Get(777001);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->name(), "First");
  EXPECT_FALSE(d->isSingleton());
  EXPECT_EQ(d->cacheCount(), 3);
  EXPECT_EQ(UIDataTable::Get(777002), nullptr);

  // With only an enum value to go by, the record takes its id and name from that value, has no
  // class and counts as a singleton.
  UIDataTable::AddPanelDataCache(EngineUI::UIParticlePanel, 1);
  UIData* p = UIDataTable::Get(EngineUI::UIParticlePanel);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->uiID(), 100005);
  EXPECT_EQ(p->name(), "UIParticlePanel");
  EXPECT_EQ(p->panelClassType(), nullptr);
  EXPECT_TRUE(p->isSingleton());
  EXPECT_EQ(p->cacheCount(), 1);
  // An id without a name is shown as its decimal digits.
  EXPECT_EQ(UINameOf(42), "42");

  // A class's record is its own, never its base's, and registers it once read.
  EXPECT_EQ(UIInfoOf<ProbePanel>(), nullptr);
  ASSERT_NE(UIInfoOf<ProbeB>(), nullptr);
  EXPECT_EQ(UIInfoOf<ProbeB>()->hashID, UIDataTable::StringHash("ProbeB"));
  EXPECT_EQ(UIDataTable::GetById(UIInfoOf<ProbeB>()->hashID)->name(), "ProbeB");
}

TEST_F(UIModuleTest, APanelOpenedByNameFirstIsAlreadyRegistered) {
  const int32_t id = UIDataTable::StringHash("ProbeByName");
  ASSERT_NE(UIDataTable::GetById(id), nullptr) << "registered at start-up, not at the first read of its class";
  // The hash is all the manager is given here, so it has to find the class through the record made
  // at start-up.
  mgr->OpenPanel(id);
  Settle();
  AbstractPanel* p = mgr->FindPanel(id);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name(), "ProbeByName");
  EXPECT_EQ(JournalOf("ProbeByName.OnOpen").size(), 1u);
  mgr->ClosePanelAsUIID(id);
  Settle();
}

TEST_F(UIModuleTest, TheShortCacheAllowanceIsNotClamped) {
  UIData* d = UIDataTable::Get(TestUI::Negative);
  ASSERT_EQ(d->cacheCount(), 0);
  // Each call moves the count by one: 0 to 2 after two calls, back to 0 after two undos, and to -1
  // after a third.
  mgr->ShortCachePanel(TestUI::Negative);
  mgr->ShortCachePanel(TestUI::Negative);
  EXPECT_EQ(d->cacheCount(), 2);
  mgr->UnShortCachePanel(TestUI::Negative, false);
  mgr->UnShortCachePanel(TestUI::Negative, false);
  EXPECT_EQ(d->cacheCount(), 0);
  mgr->UnShortCachePanel(TestUI::Negative, false);
  EXPECT_EQ(d->cacheCount(), -1);
  // The table outlives the test, and SetUp adds these records once per process, so the count has
  // to be put back to 0 for later tests.
  d->SetShortCacheCount(0);
}

TEST_F(UIModuleTest, AClassWithoutARecordOpensNothing) {
  // Opening, finding and closing all go through the missing record, yet just one error is logged
  // in total. Taking it is needed, or TearDown would report it.
  EXPECT_EQ(mgr->OpenPanel<ProbePanel>(), nullptr);
  EXPECT_EQ(mgr->FindPanel<ProbePanel>(), nullptr);
  mgr->ClosePanel<ProbePanel>();
  EXPECT_EQ(TakeErrors("ProbePanel 没有设置特性"), 1);
  EXPECT_TRUE(mgr->activePanelInfoList().empty());
}

}  // namespace
}  // namespace UITest
