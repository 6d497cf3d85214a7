#pragma once
// A running engine over the shipped assets plus a bundle of small fixture
// panels, the UI manager on top, and probe panels that write down every hook
// they get, in order, into one journal.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Engine.h"
#include "Engine/Render/Image.h"
#include "Engine/UI/Widgets/Selectable.h"
#include "Host/ScratchFolder.h"
#include "ZorvFramework/Scripts/Framework/UIModule/BaseDialogPanel.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIMgr.h"

namespace UITest {

using namespace ZorvFramework;

// "ProbeA.OnOpen", "DialogB.OnPanelOpen(7)" ...
std::vector<std::string>& Journal();
// Lines of the journal that start with `prefix`.
std::vector<std::string> JournalOf(const std::string& prefix);

// What a probe does in its open hook; the test sets it, the fixture clears it.
using OpenHook = std::function<void(AbstractPanel& self, const UIArgs& args)>;
OpenHook& OnPanelOpenHook();
// And in its wake (OnUIInit).
using WakeHook = std::function<void(AbstractPanel& self)>;
WakeHook& OnUIInitHook();
// And when its canvases have been numbered (OnSortingLayerUpdate).
WakeHook& OnSortingLayerUpdateHook();

class ProbePanel : public AbstractPanel {
  KIVRA_COMPONENT(ProbePanel, AbstractPanel)
 public:
  Kivra::Ref<Kivra::Button> Button;
  Kivra::Ref<Kivra::Node> Box;
  BackKeyCodeResult backKey = BackKeyCodeResult::NONE;
  int clicks = 0;

  void AutoUIInit() override;
  void OnUIInit() override;
  void OnOpen() override;
  void OnClose() override;
  void OnParamUpdate() override;
  void OnPanelOpen(const UIArgs& args) override;
  void OnBecomeVisible() override;
  void OnBecomeHide() override;
  void OnSortingLayerUpdate() override;
  BackKeyCodeResult OnBackKeyDown() override { return backKey; }
};

class ProbeDialog : public MainGame::BaseDialogPanel {
  KIVRA_COMPONENT(ProbeDialog, MainGame::BaseDialogPanel)
 public:
  void OnOpen() override;
  void OnClose() override;
  void OnPanelOpen(const UIArgs& args) override;
};

#define UITEST_PROBE(T, Base)   \
  class T final : public Base { \
    KIVRA_COMPONENT(T, Base)    \
    ZORV_UI_INFO(T)             \
  };
UITEST_PROBE(ProbeA, ProbePanel)
UITEST_PROBE(ProbeB, ProbePanel)
UITEST_PROBE(ProbeC, ProbePanel)
UITEST_PROBE(CanvasPanel, ProbePanel)
UITEST_PROBE(DialogA, ProbeDialog)
UITEST_PROBE(DialogB, ProbeDialog)
UITEST_PROBE(DialogC, ProbeDialog)
UITEST_PROBE(DialogNoTemplate, ProbeDialog)

// Ids registered by value rather than by class.
enum class TestUI : int32_t {
  Cached = 900001,   // cache count 1
  Negative = -7,     // a negative id other than -1
  NoPanel = 900002,  // a template without a panel component
  Missing = 900003,  // registered, no template
};
KIVRA_ENUM_NAMES(TestUI, Cached, Negative, NoPanel, Missing)

struct UIModuleTest : ::testing::Test {
  ScratchFolder data;  // the player's data folder while the test runs
  Kivra::Engine engine;
  std::string root;
  std::vector<std::string> errors;
  std::vector<std::string> lines;  // every log line, markup stripped
  int logHook = 0;
  UIMgr* mgr = nullptr;

  UIModuleTest();
  ~UIModuleTest() override;
  void SetUp() override;
  void TearDown() override;

  // Steps frames until the loads started so far have completed, then `extra` more.
  void Settle(int extra = 2);
  void Frames(int n = 1);
  // Settles frame by frame until `done` holds; false when it never does.
  bool Until(const std::function<bool()>& done, int maxFrames = 300);
  // Removes the expected error lines that contain `part`; answers how many.
  int TakeErrors(const std::string& part);
  bool Logged(const std::string& part) const;
  // Screen pixels of a node's centre.
  static Kivra::Vec2 Centre(Kivra::Node* n);
  void Tap(Kivra::Vec2 screen);
  // The topmost node taking hits at a screen point, or "".
  static std::string TopHit(Kivra::Vec2 screen);
  // Draws one frame at 1080 x 1920 into `png` in the build folder; none when
  // this machine has no offscreen drawing.
  std::optional<Kivra::Image> Picture(const std::string& png);
  // The colour at a screen point of a picture (origin bottom left).
  static Kivra::Color At(const Kivra::Image& img, Kivra::Vec2 screen);
  PanelInfo* InfoOf(AbstractPanel* panel) const { return mgr->FindActivePanelInfo(panel->panelID()); }
};

}  // namespace UITest
