#pragma once
// The running game: the engine, the window and the renderer, and the frame
// loop that drives them in the engine's order. Each frame the input phase
// polls the platform and routes what it reports (pointer, wheel and text to
// the UI's event system; the back key to Input or the topmost host overlay;
// minimising pauses, focus is reported on its own, closing quits); the
// engine steps with the real frame time, clamped after a pause; the draw
// phase records and draws the frame, also while paused; then the frame is
// shown and the loop waits for the next one at the target rate.
//
//   std::string error;
//   auto app = App::Create({}, &error);
//   if (!app) { std::fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   app->RunStart();
//   return app->Run();
//
// Headless (tests, tools): a window of a set size that steps 1/60 s at once
// and draws no frame unless a picture of it is asked for (then on an
// offscreen GL device). An app can be
// destroyed and a new one made in the same process.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Platform/Window.h"

namespace Kivra {

class Engine;
class Renderer;

struct AppSettings {
  bool headless = false;
  WindowSettings window;
  HeadlessSettings headlessWindow;
  // Headless: draw every frame (on the null device) rather than only for a
  // picture, as a window would; for measuring what a whole frame costs.
  bool headlessDrawsEveryFrame = false;
  int targetFps = 60;
};

class App {
 public:
  // Null, and one line saying why, when there is no display or no OpenGL ES 3.
  static std::unique_ptr<App> Create(const AppSettings& settings, std::string* error);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The app that runs now, or null.
  static App* Current();

  Engine& engine() { return *engine_; }
  Window& window() { return *window_; }
  Renderer& renderer() { return *renderer_; }
  bool headless() const { return window_->headless(); }

  // What builds the game's first scene, registered from its own .cpp by the
  // layer that owns start-up, so that the executable and the tests start the
  // same game. RunStart answers false when nothing is registered.
  using StartFn = std::function<void(App&)>;
  static void RegisterStart(StartFn start);
  bool RunStart();

  // One frame.
  void Frame();
  // Frames until the game quits; the exit code.
  int Run();

  void SetTargetFps(int fps);
  int targetFps() const { return fps_; }
  // The real seconds the engine was given for the last frame.
  double lastDelta() const { return lastDelta_; }
  int64_t frames() const { return frames_; }

 private:
  App() = default;
  bool Init(const AppSettings& settings, std::string* error);
  void PollInput();
  void Route(const PlatformEvent& e);

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Engine> engine_;
  std::vector<int> hooks_;
  std::vector<PlatformEvent> events_;
  App* previous_ = nullptr;
  int fps_ = 60;
  double pendingDelta_ = 1.0 / 60.0;
  double lastDelta_ = 0;
  bool pausedLastFrame_ = false;
  // While minimised frames are not drawn; what drawing on demand was before.
  bool minimizedFrames_ = false, drawOnDemandBefore_ = false;
  int64_t frames_ = 0;
};

}  // namespace Kivra
