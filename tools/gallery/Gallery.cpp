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
#include "Engine/UI/Graphics/Text.h"
#include "Engine/UI/Layout/RectTransform.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace fs = std::filesystem;
using namespace Kivra;

namespace gallery {

namespace {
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
  const float across = 2 + 0.15f * layout.fontSize, up = 2 + 0.5f * layout.fontSize;
  const float left = box.x - ink.x, right = ink.xMax() - box.xMax();
  const float below = box.y - ink.y, above = ink.yMax() - box.yMax();
  if (left <= across && right <= across && below <= up && above <= up) return std::nullopt;
  return fmt::format("ink beyond the {:.0f}x{:.0f} box by {:.0f} left, {:.0f} right, {:.0f} below, {:.0f} above",
                     box.width, box.height, std::max(left, 0.0f), std::max(right, 0.0f), std::max(below, 0.0f),
                     std::max(above, 0.0f));
}

std::string AssetsFolder() {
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
  dataHome_ = (fs::temp_directory_path() / fmt::format("tercet-gallery-{}", getpid())).string();
  fs::remove_all(dataHome_);
  fs::create_directories(dataHome_);
  // A fresh install of its own, silent.
  setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetEcho(false);
  logHook_ = Log::AddHook([this](LogLevel level, std::string_view line) {
    if (level >= LogLevel::Error) errorLines_.emplace_back(line);
  });
}

Gallery::~Gallery() {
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
  engine.random.Seed(20250314);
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
    Assets::Get().WaitForWorkers(2.0);
    app_->Frame();
    ++frames_;
  }
}

void Gallery::Run(double seconds) { Step(int(std::ceil(seconds / kStep - 1e-9))); }

bool Gallery::WaitFor(const std::function<bool()>& done, double seconds) {
  const int limit = int(std::ceil(seconds / kStep));
  for (int i = 0; i <= limit; ++i) {
    if (done()) return true;
    Step();
  }
  return false;
}

bool Gallery::WaitForNode(std::string_view path, double seconds) {
  return WaitFor(
      [path] {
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
  if (!Automation::HitsNode(centre, node)) return false;
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerDown, centre));
  Step();
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerUp, centre));
  Step();
  return true;
}

void Gallery::Take(const Shot& shot) {
  errorLines_.clear();
  if (!shot.open(*this)) Fault(shot.name + ": the screen did not open");
  Run(shot.settle);
  CheckScreen(shot.name);
  std::string error;
  auto image = app_->renderer().ReadPixels(nullptr, &error);
  const std::string file = (fs::path(options_.outDir) / (shot.name + ".png")).string();
  if (!image || !image->SavePng(file, &error)) Fault(shot.name + ": no picture: " + error);
  for (auto& line : errorLines_) Fault(shot.name + ": " + line);
  errorLines_.clear();
  if (shot.close) shot.close(*this);
  Run(0.5);
}

void Gallery::CheckScreen(const std::string& shot) {
  std::vector<Text*> texts;
  app_->engine().scene.FindObjectsOfType(texts);
  for (Text* text : texts) {
    if (!text->enabled() || text->text.empty()) continue;
    const std::string where = PathOf(text->node());
    // The language tables show a key they lack as "no_<key>".
    if (text->text.starts_with("no_")) Fault(fmt::format("{}: missing text {} at {}", shot, text->text, where));
    const TextLayout& layout = text->layout();
    if (layout.missingGlyphs > 0)
      Fault(fmt::format("{}: {} characters no font has at {}: \"{}\"", shot, layout.missingGlyphs, where, text->text));
    if (auto how = Overflow(*text, layout))
      Fault(fmt::format("{}: text overflows its box at {} ({}): \"{}\"", shot, where, *how, text->text));
  }
}

}  // namespace gallery
