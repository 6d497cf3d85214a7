/*
 * Drives a headless app frame by frame under a clock the test controls. The constructor settles
 * the data folder and the environment first, then Launch() creates the app, seeds it and runs the
 * start. Input methods inject one window event and step a frame, and the waiting methods go
 * through Step() too. The frame count and wall offset live here and not in the app, so time
 * carries on over Restart().
 */
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "Engine/Assets/Assets.h"
#include "Engine/Engine.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"

namespace Kivra::Testing {

namespace {
constexpr double kStep = 1.0 / 60.0;

std::string ScratchFolder() {
  // The process id keeps parallel test processes apart, the counter several apps within one
  // process.
  static std::atomic<int> n{0};
  auto path =
      std::filesystem::temp_directory_path() / ("tercet-test-" + std::to_string(getpid()) + "-" + std::to_string(n++));
  // A folder left by an earlier process with the same id would otherwise pass for saved data.
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path.string();
}
}  // namespace

TestApp::TestApp(TestAppOptions options) : options_(std::move(options)) {
  for (auto& e : options_.expectedErrors) log_.Expect(e);
  dataHome_ = options_.dataHome;
  if (dataHome_.empty()) {
    dataHome_ = ScratchFolder();
    ownsDataHome_ = true;
  }
  // Copied before setenv() replaces it, so the destructor can put it back, or unset the variable
  // if there was none.
  if (const char* xdg = std::getenv("XDG_DATA_HOME")) previousXdg_ = xdg;
  setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
  // No sound card is needed, nor opened.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (options_.prefill) {
    const std::string folder = dataHome_ + "/tercet";
    std::filesystem::create_directories(folder);
    options_.prefill(folder);
  }
  Launch();
}

TestApp::~TestApp() {
  // The app ends first, so that errors logged while it shuts down are still checked and its data
  // folder is no longer in use when removed.
  app_.reset();
  log_.Check();
  if (previousXdg_)
    setenv("XDG_DATA_HOME", previousXdg_->c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  if (ownsDataHome_) {
    std::error_code ec;
    std::filesystem::remove_all(dataHome_, ec);
  }
}

void TestApp::Launch() {
  AppSettings settings;
  settings.headless = true;
  settings.headlessWindow.width = options_.width;
  settings.headlessWindow.height = options_.height;
  settings.headlessWindow.step = kStep;
  std::string error;
  app_ = App::Create(settings, &error);
  if (!app_) {
    // A headless app needs no display; this is a fault of the app itself.
    throw std::runtime_error("headless app: " + error);
  }
  Engine& e = app_->engine();
  // Seed and clocks are set before the start runs, so the first scene is already built on them.
  // Each launch seeds again, so a restarted app begins the same random sequence.
  e.random.Seed(options_.seed);
  e.clock.wallSource = [this] { return wallClockMs(); };
  const int32_t offset = options_.utcOffsetMinutes;
  e.clock.offsetSource = [offset](int64_t) { return offset; };
  if (options_.start) {
    try {
      options_.start(*app_);
    } catch (...) {
      Log::CurrentException("test start:");
    }
  } else {
    app_->RunStart();
  }
}

Engine& TestApp::engine() { return app_->engine(); }

int64_t TestApp::wallClockMs() const {
  // Rounded from the total, not per frame, so no error builds up: 60 frames give 1000 ms, where 60
  // rounded steps of 17 ms would give 1020.
  return options_.wallClockMs + int64_t(std::llround(double(framesRun_) * kStep * 1000.0)) + wallOffsetMs_;
}

void TestApp::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Frames run far faster than files are read; a load still takes a frame.
    Assets::Get().WaitForWorkers(2.0);
    app_->Frame();
    ++framesRun_;
  }
}

// 0.5 s is 30 frames. The small subtraction stops a quotient a hair above a whole number from
// costing an extra frame.
void TestApp::Run(double seconds) { Step(int(std::ceil(seconds / kStep - 1e-9))); }

bool TestApp::WaitFor(const std::function<bool()>& done, double seconds, std::string_view what) {
  const int limit = int(std::ceil(seconds / kStep));
  // The condition is tested before the first step and again after the last: a limit of 30 frames
  // means up to 31 tests.
  for (int i = 0;; ++i) {
    if (done()) return true;
    if (i >= limit) break;
    Step();
  }
  ADD_FAILURE() << "gave up after " << seconds << " s of game time waiting for " << what;
  return false;
}

Node* TestApp::Find(std::string_view path) const { return Automation::FindNode(path); }

Node* TestApp::WaitForNode(std::string_view path, double seconds) {
  Node* found = nullptr;
  const std::string what = "node " + std::string(path);
  WaitFor(
      [&] {
        found = Find(path);
        return found && found->activeInHierarchy();
      },
      seconds, what);
  // After a timeout, found may still hold a node that exists but is inactive, which must not be
  // returned.
  return found && found->activeInHierarchy() ? found : nullptr;
}

std::vector<Automation::NodeInfo> TestApp::Tree() const { return Automation::DescribeTree(); }

bool TestApp::Tap(std::string_view path) {
  Node* node = Find(path);
  if (!node || !node->activeInHierarchy()) {
    ADD_FAILURE() << "no active node " << path << " to tap";
    return false;
  }
  auto rect = Automation::ScreenRect(node);
  if (!rect) {
    ADD_FAILURE() << path << " has no place on the screen";
    return false;
  }
  const Vec2 centre{rect->x + rect->width / 2, rect->y + rect->height / 2};
  // Asked before the tap, since the tap may close or move the node. A covered node still gets the
  // tap at its centre, and only the answer tells.
  const bool reached = Automation::HitsNode(centre, node);
  TapAt(centre);
  return reached;
}

void TestApp::TapAt(Vec2 screen) {
  Press(screen);
  Release(screen);
}

void TestApp::Press(Vec2 screen) {
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerDown, screen));
  Step();
}

void TestApp::Move(Vec2 screen) {
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerMove, screen));
  Step();
}

void TestApp::Release(Vec2 screen) {
  app_->window().Inject(PlatformEvent::Pointer(PlatformEventType::PointerUp, screen));
  Step();
}

void TestApp::Type(std::string utf8) {
  app_->window().Inject(PlatformEvent::Text(std::move(utf8)));
  Step();
}

void TestApp::Edit(EditKey key) {
  app_->window().Inject(PlatformEvent::Edit(key));
  Step();
}

void TestApp::Back() {
  app_->window().Inject(PlatformEvent::Of(PlatformEventType::Back));
  Step();
}

std::optional<Image> TestApp::Picture(std::string* error) {
  // Counts this app's own frames, so a picture taken right after Restart() steps one first.
  if (app_->frames() == 0) Step();
  std::string why;
  auto image = app_->renderer().ReadPixels(nullptr, &why);
  if (!image && error) *error = why;
  return image;
}

bool TestApp::Screenshot(const std::string& file) {
  std::string error;
  auto image = Picture(&error);
  if (!image) {
    ADD_FAILURE() << "no picture for " << file << ": " << error;
    return false;
  }
  if (!image->SavePng(file, &error)) {
    ADD_FAILURE() << "cannot write " << file << ": " << error;
    return false;
  }
  return true;
}

void TestApp::Restart() {
  // The old app must be gone before Launch(), whose assignment would otherwise create the new one
  // while the old still held the data folder.
  app_.reset();
  log_.Check();
  Launch();
}

}  // namespace Kivra::Testing
