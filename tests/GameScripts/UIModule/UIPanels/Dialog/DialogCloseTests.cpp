// The dialogs as a fast finger meets them: two taps on a way out while the
// dialog pops in, two more and the back key while it scales out. None is
// left on the screen for good, what a way out leads to opens once, and a
// dialog opened again while it scales out stays with its new face.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/UI/Graphics/Text.h"
#include "GameScripts/Model/GameDefine.h"
#include "GameScripts/Model/RewardInfo.h"
#include "GameScripts/UIModule/UIPanels/Dialog/AdsLoadingPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/LanguagePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PlayDialogs.h"
#include "GameScripts/UIModule/UIPanels/Dialog/ProfilePicturePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PurchaseStatePanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/PushPanels.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RemoveAdsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/RewardPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SettingsPanel.h"
#include "GameScripts/UIModule/UIPanels/Dialog/SkinPanel.h"
#include "Scenarios/ScreenWays.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"
#include "support/FirstScreen.h"
#include "support/ShippedGame.h"
#include "support/TestApp.h"

using namespace MainGame;
using Kivra::Testing::Shipped;
using Kivra::Testing::TestApp;
using ZorvFramework::UIArgs;
using ZorvFramework::UIMgr;

namespace {

// Counts the settings dialog's one close answer on the bus.
struct Closes : Kivra::Object {
  int count = 0;
  void On(int, const ZorvFramework::EventParams&) { ++count; }
};

// The dialog at a panel-root name once its pop-in runs: templates load on a
// worker thread, so frames with real time between them.
Kivra::Ref<BaseDialogPanel> PoppingIn(TestApp& app, const std::string& name) {
  for (int i = 0; i < 1000; ++i) {
    if (Kivra::Node* n = app.Find("UIRoot/PanelRoot/" + name); n && n->activeInHierarchy())
      if (auto* dialog = n->GetComponent<BaseDialogPanel>(); dialog && dialog->isAnimating()) return dialog;
    app.Step();
    usleep(5000);
  }
  return {};
}

// A fast finger's tap: it lands on whatever is there, if anything.
void TapIfShown(TestApp& app, const std::string& path) {
  if (Kivra::Node* n = app.Find(path); n && n->activeInHierarchy()) app.Tap(path);
}

bool Open(const Kivra::Ref<BaseDialogPanel>& dialog) { return dialog && UIMgr::S()->IsPanelOpen(dialog.Get()); }

bool OpenByName(TestApp& app, const std::string& name) {
  Kivra::Node* n = app.Find("UIRoot/PanelRoot/" + name);
  auto* dialog = n && n->activeInHierarchy() ? n->GetComponent<BaseDialogPanel>() : nullptr;
  return dialog && UIMgr::S()->IsPanelOpen(dialog);
}

}  // namespace

struct DialogClose : Kivra::Testing::ShippedGame {};

TEST_F(DialogClose, TapsWhileADialogPopsInOrScalesOutLeaveAWayOut) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* button;
    const char* leadsTo;  // the dialog the way out opens, if any
  } cases[] = {
      {"SettingsPanel", [] { UIMgr::S()->OpenPanel<SettingsPanel>(UIArgs{1, 0}); }, "+Content/+Close", nullptr},
      {"SettingsPanel", [] { UIMgr::S()->OpenPanel<SettingsPanel>(UIArgs{1, 0}); }, "+Content/+Language",
       "LanguagePanel"},
      {"SettingsPanel", [] { UIMgr::S()->OpenPanel<SettingsPanel>(UIArgs{1, 0}); }, "+Content/+Skin", "SkinPanel"},
      {"LanguagePanel", [] { UIMgr::S()->OpenPanel<LanguagePanel>(UIArgs{1}); }, "Content/+Close", "SettingsPanel"},
      {"LanguagePanel", [] { UIMgr::S()->OpenPanel<LanguagePanel>(UIArgs{1}); }, "Content/+Confirm", "SettingsPanel"},
      {"SkinPanel", [] { UIMgr::S()->OpenPanel<SkinPanel>(UIArgs{1}); }, "Content/+Close", "SettingsPanel"},
      {"SkinPanel", [] { UIMgr::S()->OpenPanel<SkinPanel>(UIArgs{1}); }, "Content/+Confirm", "SettingsPanel"},
      {"PushSmallGuidePanel", [] { UIMgr::S()->OpenPanel<PushSmallGuidePanel>(UIArgs{1}); }, "Content/+Dont", nullptr},
      {"PushGuidePanel", [] { UIMgr::S()->OpenPanel<PushGuidePanel>(); }, "Content/+Close", nullptr},
      {"OverlaySmailPanel", [] { UIMgr::S()->OpenPanel<OverlaySmailPanel>(); }, "Content/+Close", nullptr},
      {"PurchaseStatePanel",
       [] { UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::PurchaseFailed}); }, "Content/+Continue",
       nullptr},
      {"RemoveAdsPanel", [] { UIMgr::S()->OpenPanel<RemoveAdsPanel>(UIArgs{false}); }, "Content/+Close", nullptr},
      {"ProfilePicturePanel", [] { UIMgr::S()->OpenPanel<ProfilePicturePanel>(); }, "Content/+Close", nullptr},
      {"RewardPanel",
       [] { UIMgr::S()->OpenPanel<RewardPanel>(UIArgs{std::vector<RewardInfo>{{RewardType::Coins, 0, 10}}}); },
       "RewardView/+Rewardclaim", nullptr},
      {"AddCardsPanel", [] { UIMgr::S()->OpenPanel<AddCardsPanel>(); }, "Content/+Close", nullptr},
      {"AdsRevivePanel", [] { UIMgr::S()->OpenPanel<AdsRevivePanel>(); }, "Content/+Continue", nullptr},
  };
  // Each case alone: a failed step ends its own case only.
  auto run = [](const Case& c) {
    TestApp app(Shipped());
    ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
    Kivra::Own<Closes> closes(new Closes);
    ZorvFramework::EnumEventSystem::S().Register(GameEvent::DialogClosed,
                                                 ZorvFramework::OnEvent(closes.Get(), &Closes::On));
    c.open();
    Kivra::Ref<BaseDialogPanel> dialog = PoppingIn(app, c.name);
    ASSERT_TRUE(dialog) << "pops in";
    const std::string button = std::string("UIRoot/PanelRoot/") + c.name + "/" + c.button;
    // Refused while it pops in: nothing of the way out may run then.
    TapIfShown(app, button);
    TapIfShown(app, button);
    ASSERT_TRUE(dialog->isAnimating()) << "both taps within the pop-in";
    app.Run(0.5);
    if (c.leadsTo) EXPECT_FALSE(OpenByName(app, c.leadsTo)) << "the refused taps led on";
    ASSERT_TRUE(Open(dialog)) << "still there, its way out unspent";
    // Taken once it stands; the second tap and back land while it scales out.
    ASSERT_TRUE(app.Tap(button));
    TapIfShown(app, button);
    app.Back();
    app.Run(1.5);
    EXPECT_FALSE(Open(dialog)) << "closed by its way out";
    if (c.leadsTo) EXPECT_TRUE(OpenByName(app, c.leadsTo));
    EXPECT_LE(closes->count, 1) << "one close, one answer";
    std::string tried;
    EXPECT_TRUE(Scenarios::WayOut(app, tried))
        << "home again, after" << tried << " on " << Scenarios::ActiveScreens(app);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.button);
    run(c);
  }
}

// A result dialog asked for again while its last one scales out shows the new
// result and stays, rather than leaving with the old one's close.
TEST_F(DialogClose, ADialogOpenedAgainWhileItScalesOutStaysWithItsNewFace) {
  TestApp app(Shipped());
  ASSERT_TRUE(Kivra::Testing::SettleOnHome(app));
  UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::PurchaseFailed});
  Kivra::Ref<BaseDialogPanel> dialog = PoppingIn(app, "PurchaseStatePanel");
  ASSERT_TRUE(dialog);
  app.Run(0.5);
  ASSERT_TRUE(app.Tap("UIRoot/PanelRoot/PurchaseStatePanel/Content/+Continue"));
  ASSERT_TRUE(dialog->isAnimating()) << "scaling out";
  UIMgr::S()->OpenPanel<PurchaseStatePanel>(UIArgs{4, PurchaseState::NetworkError});
  app.Run(1.5);
  ASSERT_TRUE(Open(dialog)) << "the new result stays up";
  Kivra::Node* title = app.Find("UIRoot/PanelRoot/PurchaseStatePanel/Content/+Title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->GetComponent<Kivra::Text>()->text, ZorvFramework::I18NMgr::GetCurStr("Shop_NoWiFi_Title"));
  EXPECT_TRUE(app.Tap("UIRoot/PanelRoot/PurchaseStatePanel/Content/+Continue"));
  app.Run(1.0);
  EXPECT_FALSE(Open(dialog)) << "and leaves by its own button";
}
