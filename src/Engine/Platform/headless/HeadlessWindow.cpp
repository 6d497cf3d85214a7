// A window for tests: a set size, steps of a set length at once, and no GL
// until a picture is asked for; then an offscreen context on Mesa through
// SDL's offscreen driver.
#include <SDL2/SDL.h>

#include "Engine/Core/Log.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/gles/GlesDevice.h"

namespace Kivra {

namespace {

// Owns the SDL video subsystem, window, context and device behind headless pictures. Open may stop
// at any step; the destructor then frees just what was made.
class OffscreenContext {
 public:
  ~OffscreenContext() {
    // The device goes first, because its GL objects can only be freed while the context still
    // exists.
    device_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  RenderDevice* Open(std::string* error) {
    // A video subsystem that is already running keeps its driver, so the hint is given only before
    // the first start.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = std::string("no offscreen video: ") + SDL_GetError();
      return nullptr;
    }
    // Set only after a successful start: SDL counts starts and quits, and the destructor must quit
    // exactly once for this one.
    initialized_ = true;
    // SDL reads these attributes when it creates the window and context, so they have to come
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      *error = std::string("no offscreen window: ") + SDL_GetError();
      return nullptr;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      *error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
      return nullptr;
    }
    SDL_GL_MakeCurrent(window_, context_);
    device_ = CreateGlesDevice({.offscreen = true, .dropPixelsAfterUpload = false}, error);
    return device_.get();
  }

 private:
  bool initialized_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
};

class HeadlessWindow final : public Window {
 public:
  explicit HeadlessWindow(const HeadlessSettings& s) : settings_(s), null_(CreateNullDevice()) {
    displayDpi_ = s.dpi;
    // No event for the first layout: the window opens at this size.
    UpdateLayout(s.width, s.height, s.limits, nullptr);
  }
  ~HeadlessWindow() override = default;

  RenderDevice& device() override { return *null_; }
  RenderDevice* ReadbackDevice() override {
    // Success and failure are both remembered, so setup runs once and a failure is logged once.
    if (readback_ || failed_) return readback_;
    offscreen_ = std::make_unique<OffscreenContext>();
    std::string error;
    readback_ = offscreen_->Open(&error);
    if (!readback_) {
      failed_ = true;
      // Frees whatever Open had made before it failed. The message is a separate string and
      // outlives it.
      offscreen_.reset();
      Log::Errorf("headless: no pictures: {}", error);
    }
    return readback_;
  }
  void Present() override {}
  double WaitForNextFrame() override { return settings_.step; }
  void SetTargetFps(int) override {}
  // Only notes the new size. The layout changes in the next Poll, so screen() keeps its old value
  // until the Resized event is queued.
  void Resize(int width, int height) override {
    settings_.width = width;
    settings_.height = height;
    pendingResize_ = true;
  }
  bool headless() const override { return true; }
  DisplayMode CurrentDisplayMode() const override {
    if (!settings_.displayModes.empty()) return settings_.displayModes.front();
    return {settings_.width, settings_.height, 60, 1};
  }
  std::vector<DisplayMode> DisplayModes() const override {
    if (!settings_.displayModes.empty()) return settings_.displayModes;
    return {CurrentDisplayMode()};
  }

 protected:
  void PollSystem(std::vector<PlatformEvent>& out) override {
    if (!pendingResize_) return;
    // Several Resize calls between two polls become one layout change with the last size; if that
    // gives the same layout, no event is sent.
    pendingResize_ = false;
    UpdateLayout(settings_.width, settings_.height, settings_.limits, &out);
  }

 private:
  HeadlessSettings settings_;
  std::unique_ptr<RenderDevice> null_;
  std::unique_ptr<OffscreenContext> offscreen_;
  // Borrowed from offscreen_, which must live as long as this is used.
  RenderDevice* readback_ = nullptr;
  bool failed_ = false;
  bool pendingResize_ = false;
};

}  // namespace

std::unique_ptr<Window> Window::OpenHeadless(const HeadlessSettings& settings) {
  return std::make_unique<HeadlessWindow>(settings);
}

}  // namespace Kivra
