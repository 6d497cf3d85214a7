#pragma once
// The window and its event pump. Two backends: a desktop window through SDL
// (sdl/) and a headless one for tests (headless/), which has a set size,
// steps 1/60 s at once, and makes no GL call until a picture is asked for.
//
//   std::string error;
//   auto window = Window::Open({}, &error);
//   if (!window) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Platform/Events.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Render/Device.h"

namespace Kivra {

// A mode of the display the window is on; a refresh rate as the rational the
// display reports.
struct DisplayMode {
  int width = 0;
  int height = 0;
  uint32_t refreshNumerator = 60;
  uint32_t refreshDenominator = 1;
  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

struct WindowSettings {
  std::string title = "Tercet";
  ScreenLimits limits;
  int targetFps = 60;
  // Fraction of the desktop's height the window takes at first.
  float desktopFraction = 0.9f;
};

struct HeadlessSettings {
  int width = 1080;  // drawable pixels
  int height = 1920;
  ScreenLimits limits;
  double step = 1.0 / 60.0;
  float dpi = 160;  // drawable pixels per inch of the pretended display
  // The pretended display's modes, the current one first; empty: one 60 Hz mode of the window's size.
  std::vector<DisplayMode> displayModes;
};

class Window {
 public:
  // A desktop window with an OpenGL ES 3 context. Null and one line saying
  // why when there is no display or no OpenGL ES 3.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
  static std::unique_ptr<Window> OpenHeadless(const HeadlessSettings& settings = {});
  // A headless window whose screen is exactly width x height.
  static std::unique_ptr<Window> OpenHeadless(int width, int height) {
    HeadlessSettings s;
    s.width = width;
    s.height = height;
    s.limits = {width, height, height};
    return OpenHeadless(s);
  }

  virtual ~Window() = default;

  // Appends what happened since the last call: first what was injected, then
  // the system's events.
  void Poll(std::vector<PlatformEvent>& out);
  // Queues an event as if the platform had sent it (automation, tests).
  // Pointer positions are in screen pixels.
  void Inject(PlatformEvent event) { injected_.push_back(std::move(event)); }

  const ScreenLayout& screen() const { return screen_; }
  // Screen pixels per inch: the desktop's dots per inch over the real pixels
  // that one screen pixel takes.
  float dpi() const { return displayDpi_ / std::max(screen_.scale, 1e-6f); }
  // The display's current mode, and every mode it supports (at least the
  // current one).
  virtual DisplayMode CurrentDisplayMode() const = 0;
  virtual std::vector<DisplayMode> DisplayModes() const = 0;
  // The device that draws each frame.
  virtual RenderDevice& device() = 0;
  // One that can read pixels; a headless window brings it up on first call.
  // Null, with the reason logged, when that is impossible.
  virtual RenderDevice* ReadbackDevice() = 0;
  // Shows the drawn frame.
  virtual void Present() = 0;
  // Waits until the next frame is due; the real seconds since the last.
  virtual double WaitForNextFrame() = 0;
  virtual void SetTargetFps(int fps) = 0;
  // On-screen keyboard and text events.
  virtual void SetTextInput(bool on) {}
  // Asks for a new drawable size; a Resized event follows when it changes.
  virtual void Resize(int width, int height) = 0;
  virtual bool headless() const = 0;
  bool minimized() const { return minimized_; }
  bool focused() const { return focused_; }

 protected:
  virtual void PollSystem(std::vector<PlatformEvent>& out) = 0;
  // Sets the layout and reports a change.
  void UpdateLayout(int drawableWidth, int drawableHeight, ScreenLimits limits, std::vector<PlatformEvent>* out);

  ScreenLayout screen_;
  float displayDpi_ = 160;  // drawable pixels per inch
  bool minimized_ = false;
  bool focused_ = true;

 private:
  std::deque<PlatformEvent> injected_;
};

}  // namespace Kivra
