// The page base: widget binding, view events between a panel and its pages,
// the page's own events and attached pages.
#include "UIFixture.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace UITest {
namespace {

// A page attached into a panel; its binding misses a node on purpose.
class InnerPage final : public AbstractPage {
  KIVRA_COMPONENT(InnerPage, AbstractPage)
  ZORV_UI_INFO(InnerPage)
 public:
  Kivra::Ref<Kivra::Node> Title, Later;
  int events = 0;
  void AutoUIInit() override;
  void OnOpen() override { Journal().push_back("InnerPage.OnOpen"); }
  void OnClose() override { Journal().push_back("InnerPage.OnClose"); }
};
ZORV_REGISTER_PANEL(InnerPage, 0, 0)
ZORV_BIND_UI(InnerPage, {"Box/Title", &InnerPage::Title}, {"Box/+Missing", &InnerPage::Later},
             {"Box", &InnerPage::Later})

enum class PageEvent { Ping = 7 };

TEST_F(UIModuleTest, WidgetsBindByPathAndAMissingNodeEndsTheBinding) {
  mgr->OpenPanel<ProbeA>();
  Settle();
  ProbeA* a = mgr->FindPanel<ProbeA>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Button.Get(), a->node()->Find("+Button")->GetComponent<Kivra::Button>());
  EXPECT_EQ(a->Box.Get(), a->node()->Find("Box"));

  mgr->OpenPanel<CanvasPanel>();
  Settle();
  CanvasPanel* c = mgr->FindPanel<CanvasPanel>();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->Button) << "a node without the component leaves its field empty";
  EXPECT_TRUE(c->Box) << "and binding goes on";
}

TEST_F(UIModuleTest, APageInsideAPanelSharesItsViewEvents) {
  mgr->OpenPanel<ProbeA>(UIArgs{1});
  Settle();
  ProbeA* a = mgr->FindPanel<ProbeA>();
  ASSERT_NE(a, nullptr);
  int attached = 0;
  a->AttachPage(UIInfoOf<InnerPage>()->hashID, a->Box.Get(), [&](AbstractPage* p) { attached += p != nullptr; });
  a->AttachPage(UIInfoOf<InnerPage>()->hashID, a->Box.Get(), [&](AbstractPage* p) { attached += p != nullptr; });
  auto* page = dynamic_cast<InnerPage*>(a->GetPage(UIInfoOf<InnerPage>()->hashID));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(attached, 2) << "a singleton page loads once, both listeners get it";
  EXPECT_EQ(page->node()->parent(), a->Box.Get());
  EXPECT_EQ(page->panelID(), a->panelID()) << "the root panel id";
  EXPECT_EQ(TakeErrors("InnerPageauto init UI failed: no node at \"Box/+Missing\""), 1);
  EXPECT_FALSE(page->Later) << "fields after the missing one stay empty";
  EXPECT_TRUE(page->Title);

  // The page's events last while the panel is open.
  Kivra::Own<Kivra::Node> owner = Kivra::Node::Create("owner");
  page->RegisterEvent(PageEvent::Ping, OnEvent::Bind(page, [page](int, const EventParams&) { ++page->events; }));
  EnumEventSystem::S().Send(PageEvent::Ping);
  EXPECT_EQ(page->events, 1);

  // Re-opened with new arguments: the open hooks again, OnOpen not.
  Journal().clear();
  mgr->OpenPanel(a->uiID(), UIArgs{2});
  Frames(1);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ProbeA.OnPanelOpen(2)", "ProbeA.OnParamUpdate"}));

  // A message with no arguments calls no hook.
  mgr->uiEventSystem()->SendKey(a->panelID(), {});
  // Hiding and closing from the page act on the whole panel.
  page->HideSelfPanel();
  Frames(1);
  EXPECT_EQ(a->node()->layer(), 10);
  page->ShowSelfPanel();
  Frames(1);
  EXPECT_EQ(a->node()->layer(), 5);
  Journal().clear();
  page->CloseSelfPanel();
  EXPECT_FALSE(mgr->IsPanelOpen(a));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"ProbeA.OnClose", "InnerPage.OnClose"}));
  EnumEventSystem::S().Send(PageEvent::Ping);
  EXPECT_EQ(page->events, 1) << "gone with the close";
}

}  // namespace
}  // namespace UITest
