/*
 * Gives the UI module tests a temporary asset folder, probe panels that record their life-cycle
 * calls, and helpers that step the engine. The constructor fills the folder with the shipped
 * assets and a package of templates built here from JSON, and SetUp then reads the indexes and
 * fetches the UI manager. Each template names the component type that makes it a panel, and the
 * probes' overrides write to a shared journal and call hooks a test can set. Logged errors are
 * collected as they come, and those a test has not taken become failures in TearDown. Journal and
 * hooks are shared by the whole process, so each fixture resets them.
 */
#include "UIFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/BundleFile.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/Events/RaycastResult.h"
#include "ZorvFramework/FrameworkFixture.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResMgr.h"
#include "ZorvFramework/Scripts/Framework/UIModule/UIBinding.h"

namespace fs = std::filesystem;

namespace UITest {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Matching is by prefix because entries can end in arguments: "Negative.OnPanelOpen" finds
// "Negative.OnPanelOpen()". Ending the prefix with the dot keeps out panels whose longer names
// begin the same way.
std::vector<std::string> JournalOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (auto& l : Journal())
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

// An empty hook means there is nothing to call, so callers test it first. The reference lets a
// test assign the hook in place.
OpenHook& OnPanelOpenHook() {
  static OpenHook h;
  return h;
}

WakeHook& OnUIInitHook() {
  static WakeHook h;
  return h;
}

WakeHook& OnSortingLayerUpdateHook() {
  static WakeHook h;
  return h;
}

namespace {
// Integers are written as digits and anything else as "?", joined by commas: an int 1 and a string
// give "1,?", and no arguments give an empty text.
std::string ArgsText(const UIArgs& args) {
  std::string s;
  for (auto& a : args) {
    if (!s.empty()) s += ",";
    // The pointer form of any_cast returns null for another type instead of throwing. The type
    // must be exactly int; a long would come out as "?".
    if (auto* i = std::any_cast<int>(&a))
      s += std::to_string(*i);
    else
      s += "?";
  }
  return s;
}
// Entries carry the component's name() and not its class, so a ProbeC on the Negative template is
// recorded as "Negative.".
void Note(const Kivra::Component& c, const std::string& what) { Journal().push_back(c.name() + "." + what); }
}  // namespace

KIVRA_REGISTER_ABSTRACT(ProbePanel)
ZORV_BIND_UI(ProbePanel, {"+Button", &ProbePanel::Button}, {"Box", &ProbePanel::Box})
void ProbePanel::OnUIInit() {
  AbstractPanel::OnUIInit();
  Note(*this, "OnUIInit");
  // The button can be missing: CanvasPanel's "+Button" node has no Button component, which leaves
  // the field empty.
  if (Button) Button->onClick.Add(this, [this] { ++clicks; });
  if (auto& hook = OnUIInitHook()) hook(*this);
}
void ProbePanel::OnOpen() { Note(*this, "OnOpen"); }
void ProbePanel::OnClose() { Note(*this, "OnClose"); }
void ProbePanel::OnParamUpdate() { Note(*this, "OnParamUpdate"); }
void ProbePanel::OnPanelOpen(const UIArgs& args) {
  // The note is written before the hook runs, so whatever the hook causes, such as opening another
  // panel, comes later in the journal.
  Note(*this, "OnPanelOpen(" + ArgsText(args) + ")");
  if (auto& hook = OnPanelOpenHook()) hook(*this, args);
}
void ProbePanel::OnBecomeVisible() { Note(*this, "OnBecomeVisible"); }
void ProbePanel::OnBecomeHide() { Note(*this, "OnBecomeHide"); }
// No entry is written here, so renumbering does not disturb tests that compare the whole journal.
void ProbePanel::OnSortingLayerUpdate() {
  if (auto& hook = OnSortingLayerUpdateHook()) hook(*this);
}

KIVRA_REGISTER_ABSTRACT(ProbeDialog)
void ProbeDialog::OnOpen() { Note(*this, "OnOpen"); }
// The base class does its own closing work before the entry is written, so a journal line means
// that part is already over.
void ProbeDialog::OnClose() {
  BaseDialogPanel::OnClose();
  Note(*this, "OnClose");
}
void ProbeDialog::OnPanelOpen(const UIArgs& args) {
  // The order is base, journal, hook: a hook that acts on the dialog finds the base's opening work
  // done and the entry in place.
  BaseDialogPanel::OnPanelOpen(args);
  Note(*this, "OnPanelOpen(" + ArgsText(args) + ")");
  if (auto& hook = OnPanelOpenHook()) hook(*this, args);
}

// Each class here has a template of the same name in FixtureTemplates, except DialogNoTemplate,
// for which none is added.
ZORV_REGISTER_PANEL(ProbeA, 0, 0)
ZORV_REGISTER_PANEL(ProbeB, 0, 0)
ZORV_REGISTER_PANEL(ProbeC, 0, 0)
ZORV_REGISTER_PANEL(CanvasPanel, 0, 0)
ZORV_REGISTER_PANEL(DialogA, 0, 0)
ZORV_REGISTER_PANEL(DialogB, 0, 0)
ZORV_REGISTER_PANEL(DialogC, 0, 0)
ZORV_REGISTER_PANEL(DialogNoTemplate, 0, 0)

namespace {

// Anchors from 0 to 1 with no size difference make the node fill its parent. The text is one
// element of a components array and is spliced in as it is.
constexpr const char* kStretch =
    R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

// A screen: a full-screen button (what a mask must keep taps from) and a
// box of colour in it.
std::string Screen(const std::string& name, const std::string& box, const std::string& colour,
                   const std::string& type = {}) {
  // Without a type, the component is named after the node; with one, the same class can serve
  // under another name. The values are put into the JSON unescaped, so they must not contain
  // quotes or backslashes.
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [)" + kStretch +
         R"(, {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": ")" + (type.empty() ? name : type) + R"("}],
    "children": [
      {"name": "+Button", "layer": 5, "components": [)" +
         kStretch + R"(, {"type": "Image", "color": "#00000000"}, {"type": "Button"}]},
      {"name": "Box", "layer": 5, "components": [)" +
         box + R"(, {"type": "Image", "sprite": "panel_white", "imageType": "Sliced", "color": ")" + colour +
         R"("}],
       "children": [{"name": "Title", "layer": 5, "components": [)" +
         kStretch + R"(, {"type": "Text", "text": ")" + name +
         R"(", "fontSize": 64, "alignment": "MiddleCenter", "color": "#6B3F1C", "raycastTarget": false}]}]}]})";
}

std::string Dialog(const std::string& name) {
  // The component type is the dialog's own name, so the name must be that of a registered class.
  // The animation root is "Content", and the button sits inside it, which is why tests look for
  // "Content/+Close".
  return R"({"name": ")" + name + R"(", "layer": 5, "components": [)" + kStretch +
         R"(, {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": ")" + name + R"(", "animRoot": "Content"}],
    "children": [{"name": "Content", "layer": 5, "components": [
        {"type": "RectTransform", "sizeDelta": [860, 760]},
        {"type": "Image", "sprite": "dialog", "imageType": "Sliced"}],
      "children": [
        {"name": "Title", "layer": 5, "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 140], "anchoredPosition": [0, -120]},
          {"type": "Text", "text": ")" +
         name +
         R"(", "fontSize": 72, "alignment": "MiddleCenter", "color": "#FFFFFF", "outlineColor": "#A8323E", "outlineWidth": 0.12, "raycastTarget": false}]},
        {"name": "+Close", "layer": 5, "components": [
          {"type": "RectTransform", "sizeDelta": [480, 130], "anchoredPosition": [0, -220]},
          {"type": "Image", "sprite": "btn_green", "imageType": "Sliced"}, {"type": "Button"}],
         "children": [{"name": "Label", "layer": 5, "components": [)" +
         kStretch + R"(,
           {"type": "Text", "text": "OK", "fontSize": 60, "alignment": "MiddleCenter", "color": "#FFFFFF", "outlineColor": "#2E7A1E", "outlineWidth": 0.15, "raycastTarget": false}]}]}]}]})";
}

// Three canvases: the panel's, a nested one, and one marked to keep its own order.
std::string ThreeCanvases() {
  // The FixCanvas with skip set is what lets "Fixed" keep its order 7 when the panel is numbered.
  // kStretch is turned into a std::string because two character pointers cannot be added.
  return R"({"name": "CanvasPanel", "layer": 5, "components": [)" + std::string(kStretch) +
         R"(, {"type": "Canvas"}, {"type": "CanvasPanel"}],
    "children": [
      {"name": "+Button", "layer": 5, "components": [{"type": "RectTransform"}]},
      {"name": "Box", "layer": 5},
      {"name": "Inner", "layer": 5, "components": [)" +
         kStretch + R"(, {"type": "Canvas"}]},
      {"name": "Fixed", "layer": 5, "components": [)" +
         kStretch + R"(, {"type": "Canvas", "sortingOrder": 7}, {"type": "FixCanvas", "skip": true}]}]})";
}

std::vector<Kivra::BundleItem> FixtureTemplates() {
  std::vector<Kivra::BundleItem> items;
  auto add = [&](const std::string& name, const std::string& json) {
    std::string error;
    auto tree = Kivra::Json::Parse(json, &error);
    // Broken JSON is reported under the template's name, and "{}" is stored in its place, so the
    // rest of the package can still be built.
    if (!tree) ADD_FAILURE() << name << ": " << error;
    items.push_back({name, Kivra::AssetKind::Template, *Kivra::Json::Parse(R"({"file": "fixture"})"),
                     tree ? Kivra::Json::Write(*tree) : "{}"});
  };
  add("ProbeA", Screen("ProbeA", R"({"type": "RectTransform", "sizeDelta": [900, 500], "anchoredPosition": [0, 560]})",
                       "#FFF4DC"));
  add("ProbeB", Screen("ProbeB", R"({"type": "RectTransform", "sizeDelta": [900, 500], "anchoredPosition": [0, -560]})",
                       "#DDF3FF"));
  add("ProbeC", Screen("ProbeC", R"({"type": "RectTransform", "sizeDelta": [400, 300]})", "#FFFFFF"));
  // Opened only by name, so nothing ever names its class first.
  add("ProbeByName", Screen("ProbeByName", R"({"type": "RectTransform", "sizeDelta": [400, 300]})", "#FFFFFF"));
  add("CanvasPanel", ThreeCanvases());
  add("DialogA", Dialog("DialogA"));
  add("DialogB", Dialog("DialogB"));
  add("DialogC", Dialog("DialogC"));
  // Registered by value: the cached one and the negative one are plain probe screens.
  const char* small = R"({"type": "RectTransform", "sizeDelta": [400, 300]})";
  // Both use ProbeC as their component, so they behave like plain probes but are told apart by
  // node name in the journal.
  add("Cached", Screen("Cached", small, "#FFFFFF", "ProbeC"));
  add("Negative", Screen("Negative", small, "#FFFFFF", "ProbeC"));
  // It has "Box/Title" but no "Box/+Missing", which makes InnerPage's binding stop at its second
  // entry.
  add("InnerPage",
      std::string(R"({"name": "InnerPage", "layer": 5, "components": [)") + kStretch +
          R"(, {"type": "InnerPage"}], "children": [{"name": "Box", "layer": 5, "children": [{"name": "Title", "layer": 5}]}]})");
  // There is no panel component on this one, so it loads as a template without being a panel.
  add("NoPanel", R"({"name": "NoPanel", "layer": 5, "components": [{"type": "RectTransform"}]})");
  return items;
}

// Together with the process id this gives every fixture a folder of its own, also when several
// test processes run side by side.
std::atomic<int> g_fixtureCount{0};

// Folders are made, files linked: the asset scan does not follow linked folders.
void Link(const fs::path& from, const fs::path& to) {
  // The iterator gives a folder before its contents, so the target folder exists by the time links
  // are made in it.
  for (auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory())
      fs::create_directories(target);
    else
      fs::create_symlink(entry.path(), target);
  }
}

}  // namespace

UIModuleTest::UIModuleTest() {
  const fs::path shipped = TERCET_APP_ASSETS;
  const fs::path dir =
      fs::temp_directory_path() / ("tercet_ui_" + std::to_string(::getpid()) + "_" + std::to_string(g_fixtureCount++));
  // A folder left over from an earlier process with the same id would make the copies and links
  // below fail, so it is cleared first.
  fs::remove_all(dir);
  fs::create_directories(dir / "export_bundles");
  // Resources are small: copied, so the shipped folder is never touched.
  fs::copy(shipped / "Resources", dir / "Resources", fs::copy_options::recursive);
  fs::copy_file(shipped / "resources.json", dir / "resources.json");
  Link(shipped / "export_bundles", dir / "export_bundles");
  // A package of its own, with its index, as the packer writes them.
  framework_test::Content().Add("uitest/panels", {}, FixtureTemplates()).WriteTo(dir);
  root = dir.string();
  // From here Assets::Get() works on the temporary folder. The package is already written, so
  // SetUp finds it when it reads the indexes.
  engine.AdoptSingleton(std::make_shared<Kivra::Assets>(root));

  Kivra::Log::SetEcho(false);
  // An error goes into both lists, so Logged can still find it after TakeErrors has removed it
  // from `errors`. Markup is stripped to let tests compare plain text.
  logHook = Kivra::Log::AddHook([this](Kivra::LogLevel level, std::string_view m) {
    lines.push_back(Kivra::Log::StripMarkup(m));
    if (level >= Kivra::LogLevel::Error) errors.push_back(Kivra::Log::StripMarkup(m));
  });
  Journal().clear();
  OnPanelOpenHook() = nullptr;
  OnUIInitHook() = nullptr;
  OnSortingLayerUpdateHook() = nullptr;
}

UIModuleTest::~UIModuleTest() {
  // The log hook writes into this object's lists, so it has to go before the members are
  // destroyed.
  Kivra::Log::RemoveHook(logHook);
  Kivra::Log::SetEcho(true);
  // Hooks set by a test may refer to locals of its body, which are gone by now, so they are
  // dropped before the engine is taken down.
  OnPanelOpenHook() = nullptr;
  OnUIInitHook() = nullptr;
  OnSortingLayerUpdateHook() = nullptr;
  std::error_code ec;
  // The shipped bundles are only linked, and remove_all deletes a link, not its target. With the
  // error code, a failed removal does not throw out of the destructor.
  fs::remove_all(root, ec);
}

void UIModuleTest::SetUp() {
  // The table lasts for the whole process, so the static initialiser adds these records once, at
  // the first fixture. FixtureTemplates holds a template for each of them but Missing.
  static bool registered = [] {
    UIDataTable::AddPanelDataCache(TestUI::Cached, 1);
    UIDataTable::AddPanelDataCache(TestUI::Negative, 0);
    UIDataTable::AddPanelDataCache(TestUI::NoPanel, 0);
    UIDataTable::AddPanelDataCache(TestUI::Missing, 0);
    return true;
  }();
  (void)registered;
  ResMgr::S()->Init();  // reads the asset indexes, as the app's start-up does
  mgr = UIMgr::S();
  ASSERT_NE(mgr, nullptr);
  // The first logged error is shown as the likely reason when there is no UI root. A failed
  // assertion here also keeps the test body from running with an unusable manager.
  ASSERT_NE(mgr->uiRoot(), nullptr) << (errors.empty() ? "" : errors.front());
}

void UIModuleTest::TearDown() {
  // Every error has to be expected: a test that causes one must remove it with TakeErrors before
  // it ends.
  for (auto& e : errors) ADD_FAILURE() << "unexpected error: " << e;
}

void UIModuleTest::Frames(int n) {
  // Each step is a fixed sixtieth of a second of game time, however long it really takes.
  for (int i = 0; i < n; ++i) engine.Step(1.0 / 60);
}

void UIModuleTest::Settle(int extra) {
  // Loads finish on worker threads, in real time, and a frame may start new
  // ones; a template that never loads leaves its record loading, so the
  // wait is bounded.
  auto loading = [this] {
    if (Kivra::Assets::Get().pendingCount() > 0) return true;
    if (mgr)
      for (auto& r : mgr->activePanelInfoList())
        if (r->panelState() == PanelInfo::ePanelState::Loading && !r->isReady()) return true;
    return false;
  };
  // At most 600 frames, ten seconds of game time, are stepped. The short sleep gives the worker
  // threads real time, since the frames alone could run out before a load is done.
  for (int i = 0; i < 600 && loading(); ++i) {
    engine.Step(1.0 / 60);
    if (Kivra::Assets::Get().pendingCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  Frames(extra);
}

bool UIModuleTest::Until(const std::function<bool()>& done, int maxFrames) {
  // The condition is checked before anything is stepped, so one that already holds costs no frame.
  // The limit counts calls to Settle, each of which may step many frames while something loads,
  // and the last result is checked once more after the loop.
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Settle(1);
  }
  return done();
}

int UIModuleTest::TakeErrors(const std::string& part) {
  // The count comes from the change in size, so a test can check how often an error occurred and
  // clear it for TearDown in one call.
  const size_t before = errors.size();
  std::erase_if(errors, [&](const std::string& e) { return e.find(part) != std::string::npos; });
  return int(before - errors.size());
}

bool UIModuleTest::Logged(const std::string& part) const {
  for (auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

Kivra::Vec2 UIModuleTest::Centre(Kivra::Node* n) {
  Kivra::Vec3 c[4];
  n->rectTransform()->GetWorldCorners(c);
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre.
  return Kivra::Vec2((c[0] + c[2]) * 0.5f);
}

void UIModuleTest::Tap(Kivra::Vec2 screen) {
  // Press and release are both queued before the one frame that handles them, so a tap takes a
  // single frame.
  Kivra::EventSystem::InjectPointer(Kivra::PointerPhase::Down, screen);
  Kivra::EventSystem::InjectPointer(Kivra::PointerPhase::Up, screen);
  Frames(1);
}

std::string UIModuleTest::TopHit(Kivra::Vec2 screen) {
  std::vector<Kivra::RaycastResult> hits;
  Kivra::EventSystem::RaycastAll(screen, hits);
  // An empty result means that nothing was hit, or that the first hit has no node.
  return hits.empty() || !hits.front().node ? "" : hits.front().node->PathFrom();
}

std::optional<Kivra::Image> UIModuleTest::Picture(const std::string& png) {
  auto window = Kivra::Window::OpenHeadless(1080, 1920);
  // Having no device to read back from is not a failure: the caller gets nothing and can skip.
  // Later problems are reported as test failures.
  if (!window->ReadbackDevice()) return std::nullopt;
  Kivra::Renderer renderer(window->device(), [&] { return window->ReadbackDevice(); });
  Kivra::Renderer::SetCurrent(&renderer);
  const auto& s = window->screen();
  renderer.BeginFrame(s.surface(), {float(s.width), float(s.height)});
  // The engine's frame has to run between BeginFrame and EndFrame, while this renderer is the
  // current one, for the UI to be drawn into the picture.
  Frames(1);
  renderer.EndFrame();
  std::string error;
  auto img = renderer.ReadPixels(nullptr, &error);
  // The renderer is a local, so it is unset before either way out of the function; otherwise the
  // current renderer would point to a destroyed object.
  Kivra::Renderer::SetCurrent(nullptr);
  if (!img) {
    ADD_FAILURE() << error;
    return std::nullopt;
  }
  if (!img->SavePng(png, &error)) ADD_FAILURE() << error;
  return img;
}

Kivra::Color UIModuleTest::At(const Kivra::Image& img, Kivra::Vec2 p) {
  // Screen positions count up from the bottom and image rows down from the top, so y is turned
  // over: in a picture 1920 high, y = 0 reads row 1919. The point must lie inside the picture.
  return img.ColorAt(int(p.x), img.height - 1 - int(p.y));
}

}  // namespace UITest
