// The desktop window: SDL2 with an OpenGL ES 3 context, the mouse standing
// in for a finger.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "Engine/Platform/FramePacer.h"
#include "Engine/Platform/Window.h"
#include "Engine/Render/gles/GlesDevice.h"

namespace Kivra {

namespace {

// SDL quietly falls back to its offscreen driver when there is no display;
// that only counts as a display when asked for by name.
bool AskedFor(const char* driver) {
  const char* env = std::getenv("SDL_VIDEODRIVER");
  return env && std::strstr(env, driver) != nullptr;
}

std::optional<EditKey> EditKeyOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return EditKey::Backspace;
    case SDLK_DELETE:
      return EditKey::Delete;
    case SDLK_LEFT:
      return EditKey::Left;
    case SDLK_RIGHT:
      return EditKey::Right;
    case SDLK_HOME:
      return EditKey::Home;
    case SDLK_END:
      return EditKey::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EditKey::Enter;
    default:
      return std::nullopt;
  }
}

// SDL's codes of the typing keys are their characters, as ours are.
KeyCode KeyCodeOf(SDL_Keycode key) {
  switch (key) {
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    default:
      return IsKeyCode(key) ? KeyCode(key) : KeyCode::None;
  }
}

// How long a minimised window sleeps at most between two frames.
constexpr int kMinimizedWakeMs = 1000;

class SdlWindow final : public Window {
 public:
  ~SdlWindow() override {
    device_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const WindowSettings& s, std::string* error);

  RenderDevice& device() override { return *device_; }
  RenderDevice* ReadbackDevice() override { return device_.get(); }
  void Present() override { SDL_GL_SwapWindow(window_); }
  double WaitForNextFrame() override {
    if (minimized_) {
      // Nothing is seen and the game is paused: sleep until the system has
      // something to say (a restore, a quit), or a second has passed. The
      // event that ends the sleep is taken off the queue; the next poll
      // reads it first.
      if (!woken_ && SDL_WaitEventTimeout(&wakeEvent_, kMinimizedWakeMs)) woken_ = true;
      pacer_.SetTarget(0);
    } else {
      pacer_.SetTarget(fps_);
    }
    return pacer_.Wait();
  }
  void SetTargetFps(int fps) override { fps_ = fps; }
  void SetTextInput(bool on) override {
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  void Resize(int width, int height) override {
    // Drawable pixels to window points.
    SDL_SetWindowSize(window_, int(float(width) / pointScale_), int(float(height) / pointScale_));
  }
  bool headless() const override { return false; }
  DisplayMode CurrentDisplayMode() const override {
    SDL_DisplayMode m{};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    if (SDL_GetCurrentDisplayMode(display, &m) != 0) return {screen_.drawableWidth, screen_.drawableHeight, 60, 1};
    return ToMode(m);
  }
  std::vector<DisplayMode> DisplayModes() const override {
    std::vector<DisplayMode> modes{CurrentDisplayMode()};
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode m{};
      if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
      const DisplayMode mode = ToMode(m);
      if (std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
    }
    return modes;
  }

 protected:
  void PollSystem(std::vector<PlatformEvent>& out) override;

 private:
  // The event a minimised window's sleep ended on, then the queue.
  bool NextEvent(SDL_Event& e);
  void Relayout(std::vector<PlatformEvent>* out) {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    pointScale_ = ww > 0 ? float(dw) / float(ww) : 1.0f;
    // The display the window is on; a desktop that can't say counts as 96.
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) ddpi = 96;
    displayDpi_ = ddpi;
    UpdateLayout(dw, dh, limits_, out);
  }
  // SDL reports whole hertz, 0 when the display does not say: count that as 60.
  static DisplayMode ToMode(const SDL_DisplayMode& m) {
    return {m.w, m.h, uint32_t(m.refresh_rate > 0 ? m.refresh_rate : 60), 1};
  }
  Vec2 ToScreen(int x, int y) const { return screen_.FromDrawable({float(x) * pointScale_, float(y) * pointScale_}); }

  bool initialized_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<RenderDevice> device_;
  ScreenLimits limits_;
  FramePacer pacer_;
  int fps_ = 60;
  float pointScale_ = 1;
  bool pressed_ = false;
  Vec2 mouse_{0, 0};
  SDL_Event wakeEvent_{};
  bool woken_ = false;
};

bool SdlWindow::Open(const WindowSettings& s, std::string* error) {
  limits_ = s.limits;
  fps_ = s.targetFps;
  // libGLESv2 is called directly, so the context must come from EGL.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // A driver that can't load explains itself in a line of ours; Mesa's own
  // warnings stay available to whoever sets the level.
  setenv("EGL_LOG_LEVEL", "fatal", 0);
  // Probing for a display that can't be there prints lines of its own
  // (Wayland's complaint about XDG_RUNTIME_DIR): say the one line at once.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool x11 = display && *display, wl = wayland && *wayland;
  if (!std::getenv("SDL_VIDEODRIVER")) {
    if (!x11 && !wl) {
      *error = "tercet: no display: set DISPLAY or WAYLAND_DISPLAY (or SDL_VIDEODRIVER=offscreen to draw unseen)";
      return false;
    }
    // Only the one that is named: an X display that can't be opened would
    // otherwise send SDL on to Wayland, which prints a complaint of its own.
    if (x11 != wl) SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 ? "x11" : "wayland");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string which = x11 && !wl ? std::string(": cannot open DISPLAY ") + display : std::string();
    *error = "tercet: no display" + which + " (" + SDL_GetError() + ")";
    return false;
  }
  initialized_ = true;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) && !AskedFor(driver)) {
    *error = "tercet: no display: set DISPLAY or WAYLAND_DISPLAY (or SDL_VIDEODRIVER=offscreen to draw unseen)";
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // A portrait window of the reference shape, as tall as the desktop allows.
  SDL_Rect usable{0, 0, 1280, 1024};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  int h = int(float(usable.h) * s.desktopFraction);
  int w = int(float(h) * float(s.limits.width) / float(s.limits.minHeight));
  if (w > usable.w * 95 / 100) {
    w = usable.w * 95 / 100;
    h = int(float(w) * float(s.limits.minHeight) / float(s.limits.width));
  }
  window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 270),
                             std::max(h, 480), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    *error = std::string("tercet: no OpenGL ES 3 window (") + SDL_GetError() + ")";
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    *error = std::string("tercet: no OpenGL ES 3 (") + SDL_GetError() + ")";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Vsync when there is one; the pacer keeps time either way.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  std::string why;
  device_ = CreateGlesDevice({.offscreen = false, .dropPixelsAfterUpload = true, .redrawChanges = true}, &why);
  if (!device_) {
    *error = "tercet: " + why;
    return false;
  }
  Relayout(nullptr);
  focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  return true;
}

bool SdlWindow::NextEvent(SDL_Event& e) {
  if (woken_) {
    woken_ = false;
    e = wakeEvent_;
    return true;
  }
  return SDL_PollEvent(&e) != 0;
}

void SdlWindow::PollSystem(std::vector<PlatformEvent>& out) {
  SDL_Event e;
  while (NextEvent(e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.push_back(PlatformEvent::Of(PlatformEventType::Quit));
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            Relayout(&out);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            if (!minimized_) out.push_back(PlatformEvent::Of(PlatformEventType::Pause));
            minimized_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            if (minimized_) out.push_back(PlatformEvent::Of(PlatformEventType::Resume));
            minimized_ = false;
            Relayout(&out);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused_) out.push_back(PlatformEvent::Of(PlatformEventType::FocusGained));
            focused_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focused_) out.push_back(PlatformEvent::Of(PlatformEventType::FocusLost));
            focused_ = false;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT || pressed_) break;
        pressed_ = true;
        SDL_CaptureMouse(SDL_TRUE);
        mouse_ = ToScreen(e.button.x, e.button.y);
        out.push_back(PlatformEvent::Pointer(PlatformEventType::PointerDown, mouse_));
        break;
      case SDL_MOUSEMOTION:
        mouse_ = ToScreen(e.motion.x, e.motion.y);
        if (pressed_) out.push_back(PlatformEvent::Pointer(PlatformEventType::PointerMove, mouse_));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !pressed_) break;
        pressed_ = false;
        SDL_CaptureMouse(SDL_FALSE);
        mouse_ = ToScreen(e.button.x, e.button.y);
        out.push_back(PlatformEvent::Pointer(PlatformEventType::PointerUp, mouse_));
        break;
      case SDL_MOUSEWHEEL: {
        PlatformEvent w = PlatformEvent::Of(PlatformEventType::Wheel);
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        w.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
        w.position = mouse_;
        out.push_back(std::move(w));
        break;
      }
      case SDL_TEXTINPUT:
        out.push_back(PlatformEvent::Text(e.text.text));
        break;
      case SDL_KEYDOWN:
        if (KeyCode code = KeyCodeOf(e.key.keysym.sym); code != KeyCode::None && !e.key.repeat)
          out.push_back(PlatformEvent::Key(true, code));
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          if (!e.key.repeat) out.push_back(PlatformEvent::Of(PlatformEventType::Back));
        } else if (auto key = EditKeyOf(e.key.keysym.sym)) {
          // Held down, an editing key repeats like a typed character.
          out.push_back(PlatformEvent::Edit(*key));
        }
        break;
      case SDL_KEYUP:
        if (KeyCode code = KeyCodeOf(e.key.keysym.sym); code != KeyCode::None)
          out.push_back(PlatformEvent::Key(false, code));
        break;
      default:
        break;
    }
  }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
  auto window = std::make_unique<SdlWindow>();
  std::string why;
  if (!window->Open(settings, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  return window;
}

}  // namespace Kivra
