/*
 * Runs the game headless in a throwaway data folder, with a fixed frame step, random seed and
 * clock, and turns what goes wrong into a list of faults. The constructor prepares the environment
 * and must come before Start, which creates the app. Take then leads each shot through opening,
 * settling, text checks, picture and closing. Waits, runs and taps advance the game through Step,
 * whose frame count also drives the wall clock. Logged errors gather in errorLines_ until Start or
 * Take names them as faults.
 */
#include "Gallery.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <fmt/format.h>

#include "Engine/Assets/Assets.h"
#include "Engine/Automation/SceneQuery.h"
#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Graphics/Mask.h"
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace fs = std::filesystem;
using namespace Kivra;

namespace gallery {

namespace {
// Seconds per frame. The headless window, the wall clock and the conversion from seconds to frames
// share it, so game time and calendar time advance together.
constexpr double kStep = 1.0 / 60.0;
// A Friday morning in spring: no event begins or ends near it.
constexpr int64_t kWallClockMs = 1741944600000;

std::string PathOf(const Node* node) {
  std::string path = node->name();
  for (const Node* p = node->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

// What a player would see as overflow: glyphs beyond the box, past a margin
// for outlines and for tight boxes round one line of digits. Says by how much.
std::optional<std::string> Overflow(Text& text, const TextLayout& layout) {
  if (layout.glyphs.empty() || !text.rectTransform()) return std::nullopt;
  const Rect box = text.rectTransform()->rect();
  const Rect ink = layout.bounds;
  // The margins grow with the font: at size 40 ink may pass the box by 8 sideways and by 22 up or
  // down.
  const float across = 2 + 0.15f * layout.fontSize, up = 2 + 0.5f * layout.fontSize;
  // A positive distance means ink outside the box and a negative one ink inside it; the message
  // shows the latter as 0.
  const float left = box.x - ink.x, right = ink.xMax() - box.xMax();
  const float below = box.y - ink.y, above = ink.yMax() - box.yMax();
  if (left <= across && right <= across && below <= up && above <= up) return std::nullopt;
  return fmt::format("ink beyond the {:.0f}x{:.0f} box by {:.0f} left, {:.0f} right, {:.0f} below, {:.0f} above",
                     box.width, box.height, std::max(left, 0.0f), std::max(right, 0.0f), std::max(below, 0.0f),
                     std::max(above, 0.0f));
}

// The screen a text belongs to: the panel under the UI root, or its top node.
std::string PanelOf(const std::string& path) {
  const std::string root = "UIRoot/PanelRoot/";
  // Searching past the root finds the slash after the panel's name:
  // "UIRoot/PanelRoot/HomePanel/SafeArea" gives "UIRoot/PanelRoot/HomePanel". With no slash left,
  // the whole path is returned.
  const size_t from = path.starts_with(root) ? root.size() : 0;
  return path.substr(0, path.find('/', from));
}

// Where a text's letters are on the screen; none when it is not on a screen canvas.
std::optional<Rect> ScreenInk(Text& text) {
  const TextLayout& layout = text.layout();
  if (layout.glyphs.empty() || !text.rectTransform()) return std::nullopt;
  auto screen = Automation::ScreenRect(text.node());
  const Rect box = text.rectTransform()->rect();
  // The box's size is the divisor below, so an empty box has to stop here.
  if (!screen || box.width <= 0 || box.height <= 0) return std::nullopt;
  // Maps the text's own units to the screen: a box 200 wide shown 100 wide gives 0.5, so ink
  // starting 20 into the box lands 10 from its screen edge.
  const float sx = screen->width / box.width, sy = screen->height / box.height;
  const Rect ink = layout.bounds;
  float x0 = screen->x + (ink.x - box.x) * sx, y0 = screen->y + (ink.y - box.y) * sy;
  float x1 = x0 + ink.width * sx, y1 = y0 + ink.height * sy;
  // A scroll view's mask hides what lies outside it.
  for (const Node* n = text.node()->parent(); n; n = n->parent()) {
    if (!n->GetComponent<RectMask2D>() && !n->GetComponent<Mask>() && !n->GetComponent<SoftMask>()) continue;
    // Nested masks each narrow the rectangle further; a mask without a screen rectangle leaves it
    // as it is.
    if (auto clip = Automation::ScreenRect(n)) {
      x0 = std::max(x0, clip->x), y0 = std::max(y0, clip->y);
      x1 = std::min(x1, clip->xMax()), y1 = std::min(y1, clip->yMax());
    }
  }
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

std::string AssetsFolder() {
  // If the link cannot be read, both lookups beside the executable are skipped and the folder
  // fixed at build time is used.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // Beside the game when installed with it, else the build's app folder.
  if (!ec && fs::is_directory(exe.parent_path() / "assets")) return (exe.parent_path() / "assets").string();
  if (!ec && fs::is_directory(exe.parent_path().parent_path() / "app/assets"))
    return (exe.parent_path().parent_path() / "app/assets").string();
  return TERCET_APP_DIR "/assets";
}
}  // namespace

Gallery::Gallery(Options options) : options_(std::move(options)) {
  // The process id keeps galleries running at the same time out of each other's saves.
  dataHome_ = (fs::temp_directory_path() / fmt::format("tercet-gallery-{}", getpid())).string();
  fs::remove_all(dataHome_);
  fs::create_directories(dataHome_);
  // A fresh install of its own, silent.
  setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  // Unlike the data folder above, an audio driver already set in the environment is kept.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetEcho(false);
  logHook_ = Log::AddHook([this](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Error) errorLines_.emplace_back(line);
  });
}

Gallery::~Gallery() {
  // The app goes first, while the hook and its data folder are still there for its shutdown. The
  // hook captures this object, so it must be removed before the members are gone.
  app_.reset();
  Log::RemoveHook(logHook_);
  Log::SetEcho(true);
  std::error_code ec;
  fs::remove_all(dataHome_, ec);
}

bool Gallery::Start() {
  const auto language = EnumParse<ZorvFramework::AllLanguage>(options_.language);
  if (!language || *language == ZorvFramework::AllLanguage::Unknown) {
    Fault("unknown language \"" + options_.language + "\"");
    return false;
  }
  AppSettings settings;
  settings.headless = true;
  // Every frame drawn, as in a window: texts then reach the glyph atlas in
  // the same order from run to run, and the pictures stay byte for byte.
  settings.headlessDrawsEveryFrame = true;
  settings.headlessWindow.width = options_.width;
  settings.headlessWindow.height = options_.height;
  settings.headlessWindow.step = kStep;
  std::string error;
  app_ = App::Create(settings, &error);
  if (!app_) {
    Fault("the game does not start: " + error);
    return false;
  }
  Engine& engine = app_->engine();
  Assets::Get().SetRoot(AssetsFolder());
  // Seeded before RunStart, so that the start itself already draws from the fixed sequence.
  engine.random.Seed(20250314);
  // Computed from the total frame count, so rounding to milliseconds never adds up: frame 1 is 17
  // ms in, frame 60 exactly 1000 ms.
  engine.clock.wallSource = [this] { return kWallClockMs + int64_t(std::llround(double(frames_) * kStep * 1000)); };
  engine.clock.offsetSource = [](int64_t) { return 0; };
  if (!app_->RunStart()) {
    Fault("the game registers no start");
    return false;
  }
  Run(0.5);
  ZorvFramework::I18NMgr::S().ChangeLanguage(*language);
  Step();
  for (auto& line : errorLines_) Fault("start: " + line);
  errorLines_.clear();
  return true;
}

void Gallery::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Lets background asset work finish first, for a bounded time, so that what a frame shows
    // depends less on thread timing.
    Assets::Get().WaitForWorkers(2.0);
    app_->Frame();
    ++frames_;
  }
}

// Rounds up to whole frames. The small subtraction keeps a quotient a hair above 30 from becoming
// 31 frames.
void Gallery::Run(double seconds) { Step(int(std::ceil(seconds / kStep - 1e-9))); }

bool Gallery::WaitFor(const std::function<bool()>& done, double seconds) {
  const int limit = int(std::ceil(seconds / kStep));
  for (int i = 0; i <= limit; ++i) {
    // Tested before stepping, so a condition that already holds costs no frame.
    if (done()) return true;
    Step();
  }
  return false;
}

bool Gallery::WaitForNode(std::string_view path, double seconds) {
  return WaitFor(
      [path] {
        // Looked up anew at each test, since the node may be created or replaced while frames run.
        Node* n = Automation::FindNode(path);
        return n && n->activeInHierarchy();
      },
      seconds);
}

bool Gallery::Tap(std::string_view path) {
  Node* node = Automation::FindNode(path);
  if (!node || !node->activeInHierarchy()) return false;
  auto rect = Automation::ScreenRect(node);
  if (!rect) return false;
  const Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
  // A node covered by another at its centre is not tapped, so the caller learns that a player
  // could not reach it either.
  if (!Automation::HitsNode(centre, node)) return false;
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerDown, centre));
  // Press and release fall in separate frames, so a tap takes two frames of game time.
  Step();
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerUp, centre));
  Step();
  return true;
}

void Gallery::Take(const Shot& shot) {
  // Drops errors logged since the last report, the previous shot's closing included, so that they
  // are not blamed on this shot.
  errorLines_.clear();
  // A failed opening does not end the shot: the picture shows what was there instead, and closing
  // still restores the game for the next one.
  if (!shot.open(*this)) Fault(shot.name + ": the screen did not open");
  Run(shot.settle);
  CheckScreen(shot.name);
  std::string error;
  auto image = app_->renderer().ReadPixels(nullptr, &error);
  const std::string file = (fs::path(options_.outDir) / (shot.name + ".png")).string();
  if (!image || !image->SavePng(file, &error)) Fault(shot.name + ": no picture: " + error);
  for (auto& line : errorLines_) Fault(shot.name + ": " + line);
  errorLines_.clear();
  // A shot without a close leaves its screen up for the next to build on, as "game" does for
  // "game-settings".
  if (shot.close) shot.close(*this);
  Run(0.5);
}

void Gallery::CheckScreen(const std::string& shot) {
  std::vector<Text*> texts;
  app_->engine().scene.FindObjectsOfType(texts);
  struct Placed {
    std::string panel, where, text;
    Rect ink;
  };
  std::vector<Placed> placed;
  for (Text* text : texts) {
    if (!text->enabled() || text->text.empty() || !text->node()->activeInHierarchy()) continue;
    const std::string where = PathOf(text->node());
    // Text that is masked away or off the screen canvas skips only the overlap test; the checks
    // below still apply to it.
    if (auto ink = ScreenInk(*text)) placed.push_back({PanelOf(where), where, text->text, *ink});
    // The language tables show a key they lack as "no_<key>".
    if (text->text.starts_with("no_")) Fault(fmt::format("{}: missing text {} at {}", shot, text->text, where));
    const TextLayout& layout = text->layout();
    if (layout.missingGlyphs > 0)
      Fault(fmt::format("{}: {} characters no font has at {}: \"{}\"", shot, layout.missingGlyphs, where, text->text));
    if (auto how = Overflow(*text, layout))
      Fault(fmt::format("{}: text overflows its box at {} ({}): \"{}\"", shot, where, *how, text->text));
  }
  // Two texts of one screen whose letters cross: a wrapped line running into the next text.
  for (size_t i = 0; i < placed.size(); ++i)
    for (size_t j = i + 1; j < placed.size(); ++j) {
      const Placed &a = placed[i], &b = placed[j];
      // Panels may lie over one another, as a dialog does over home, so only texts of the same
      // panel are compared.
      if (a.panel != b.panel) continue;
      const float w = std::min(a.ink.xMax(), b.ink.xMax()) - std::max(a.ink.x, b.ink.x);
      const float h = std::min(a.ink.yMax(), b.ink.yMax()) - std::max(a.ink.y, b.ink.y);
      // Width and height are negative when the inks are apart. Slight contact is allowed: for inks
      // 30 and 50 high, the crossing must be over 4 wide and over 6 high to count.
      if (w <= 4 || h <= 0.2f * std::min(a.ink.height, b.ink.height)) continue;
      Fault(fmt::format("{}: texts overlap at {} (\"{}\") and {} (\"{}\")", shot, a.where, a.text, b.where, b.text));
    }
}

}  // namespace gallery
