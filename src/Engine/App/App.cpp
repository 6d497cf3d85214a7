#include "Engine/App/App.h"

#include <algorithm>

#include "Engine/App/HostOverlay.h"
#include "Engine/App/Input.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Node.h"
#include "Engine/UI/Events/EventSystem.h"
#include "Engine/UI/UISystem.h"

namespace Kivra {

namespace {
App* g_current = nullptr;

App::StartFn& RegisteredStart() {
  static App::StartFn start;
  return start;
}

// Before the UI's own input (order 0), so what arrives reaches it this frame.
constexpr int kInputOrder = -100;
// Around the UI's drawing (order 0): open the frame's list, then draw it.
constexpr int kBeginDrawOrder = -1000;
constexpr int kEndDrawOrder = 1000;
}  // namespace

std::unique_ptr<App> App::Create(const AppSettings& settings, std::string* error) {
  std::unique_ptr<App> app(new App());
  std::string why;
  if (!app->Init(settings, &why)) {
    if (error) *error = why;
    return nullptr;
  }
  return app;
}

bool App::Init(const AppSettings& settings, std::string* error) {
  fps_ = settings.targetFps;
  if (settings.headless) {
    window_ = Window::OpenHeadless(settings.headlessWindow);
  } else {
    WindowSettings ws = settings.window;
    ws.targetFps = fps_;
    window_ = Window::Open(ws, error);
    if (!window_) return false;
  }
  pendingDelta_ = headless() ? settings.headlessWindow.step : 1.0 / std::max(fps_, 1);
  Window* window = window_.get();
  // The read-back device is asked for only when a picture is: a headless
  // frame left undrawn is drawn then.
  renderer_ = std::make_unique<Renderer>(window->device(), [this, window] {
    if (engine_) engine_->DrawPendingFrame();
    return window->ReadbackDevice();
  });
  engine_ = std::make_unique<Engine>();
  engine_->SetDrawOnDemand(headless() && !settings.headlessDrawsEveryFrame);
  previous_ = g_current;
  g_current = this;
  Renderer::SetCurrent(renderer_.get());

  UISystem& ui = UISystem::Get();
  ui.SetScreenSize({float(window_->screen().width), float(window_->screen().height)});
  ui.SetDpi(window_->dpi());
  // Without an event system the UI takes no input; the game may add its own.
  Own<Node> events = Node::Create("EventSystem");
  events->DontDestroyOnLoad();
  events->AddComponent<EventSystem>();

  hooks_.push_back(engine_->AddPhaseHook(FramePhase::Input, [this] { PollInput(); }, kInputOrder, true));
  hooks_.push_back(engine_->AddPhaseHook(
      FramePhase::Draw,
      [this] {
        const ScreenLayout& s = window_->screen();
        renderer_->BeginFrame(s.surface(), {float(s.width), float(s.height)});
      },
      kBeginDrawOrder, true));
  hooks_.push_back(engine_->AddPhaseHook(FramePhase::Draw, [this] { renderer_->EndFrame(); }, kEndDrawOrder, true));
  return true;
}

App::~App() {
  if (engine_)
    for (int id : hooks_) engine_->RemovePhaseHook(id);
  // The scene goes first, while the device its textures live on still exists.
  engine_.reset();
  if (Renderer::Current() == renderer_.get()) Renderer::SetCurrent(previous_ ? previous_->renderer_.get() : nullptr);
  renderer_.reset();
  window_.reset();
  if (g_current == this) g_current = previous_;
}

App* App::Current() { return g_current; }

void App::RegisterStart(StartFn start) { RegisteredStart() = std::move(start); }

bool App::RunStart() {
  const StartFn& start = RegisteredStart();
  if (!start) return false;
  try {
    start(*this);
  } catch (...) {
    Log::CurrentException("start:");
  }
  return true;
}

void App::SetTargetFps(int fps) {
  fps_ = fps;
  window_->SetTargetFps(fps);
}

void App::PollInput() {
  Input::detail::BeginFrame();
  events_.clear();
  window_->Poll(events_);
  // The wait before this frame was a minimised window's sleep.
  const bool slept = minimizedFrames_;
  // Minimised, nothing is seen: from this frame the scene is neither drawn
  // nor shown (a picture asked for still draws it), and the window sleeps
  // between frames.
  if (window_->minimized() != minimizedFrames_) {
    minimizedFrames_ = window_->minimized();
    if (minimizedFrames_) drawOnDemandBefore_ = engine_->drawOnDemand();
    engine_->SetDrawOnDemand(minimizedFrames_ || drawOnDemandBefore_);
  }
  for (const PlatformEvent& e : events_) Route(e);
  // The overlays' own clock goes on whether the game is paused or not. A
  // long frame counts as a short one, but the time a minimised window slept
  // is stepped through whole.
  const double maxDelta = std::max(double(engine_->clock.maxDelta), 1e-3);
  double left = slept ? pendingDelta_ : std::min(pendingDelta_, maxDelta);
  do {
    const double step = std::min(left, maxDelta);
    HostOverlay::TickAll(float(step));
    left -= step;
  } while (left > 1e-9);
}

void App::Route(const PlatformEvent& e) {
  switch (e.type) {
    case PlatformEventType::PointerDown:
    case PlatformEventType::PointerMove:
    case PlatformEventType::PointerUp:
      if (e.pointer != 0) break;
      // An overlay's touches are its own; a release still ends a touch the
      // game saw begin.
      if (!HostOverlay::Top() || e.type == PlatformEventType::PointerUp)
        Input::detail::Pointer(e.type == PlatformEventType::PointerDown   ? 0
                               : e.type == PlatformEventType::PointerMove ? 1
                                                                          : 2,
                               e.position);
      // While paused only an overlay's raycaster takes the hit.
      EventSystem::Inject(e);
      break;
    case PlatformEventType::Wheel:
      EventSystem::Inject(e);
      break;
    case PlatformEventType::TextInput:
    case PlatformEventType::Edit:
      if (!HostOverlay::Top() ||
          HostOverlay::Contains(EventSystem::current() ? EventSystem::current()->currentSelectedGameObject() : nullptr))
        EventSystem::Inject(e);
      break;
    case PlatformEventType::Back:
      if (HostOverlay* top = HostOverlay::Top()) {
        Own<Component> keep(top);
        try {
          top->OnBack();
        } catch (...) {
          Log::CurrentException("overlay back:");
        }
      } else {
        Input::detail::Back();
      }
      break;
    case PlatformEventType::KeyDown:
    case PlatformEventType::KeyUp:
      // As with touches: an overlay's keys are its own, and a release still
      // ends a key the game saw go down.
      if (!HostOverlay::Top() || e.type == PlatformEventType::KeyUp)
        Input::detail::Key(e.code, e.type == PlatformEventType::KeyDown);
      break;
    case PlatformEventType::Pause:
      PauseReasons::SetMinimized(true);
      break;
    case PlatformEventType::Resume:
      PauseReasons::SetMinimized(false);
      break;
    case PlatformEventType::FocusGained:
    case PlatformEventType::FocusLost:
      engine_->SetFocused(e.type == PlatformEventType::FocusGained);
      break;
    case PlatformEventType::Resized:
      UISystem::Get().SetScreenSize({float(window_->screen().width), float(window_->screen().height)});
      UISystem::Get().SetDpi(window_->dpi());
      break;
    case PlatformEventType::Quit:
      engine_->Quit();
      break;
  }
}

void App::Frame() {
  double delta = pendingDelta_;
  // The first frame after a pause is an ordinary one, however long the pause.
  if (pausedLastFrame_ && !engine_->paused()) delta = std::min(delta, 1.0 / std::max(fps_, 1));
  const bool pausedAtStart = engine_->paused();
  lastDelta_ = delta;
  engine_->Step(delta);
  pausedLastFrame_ = pausedAtStart || engine_->paused();
  ++frames_;
  if (!minimizedFrames_) window_->Present();
  pendingDelta_ = window_->WaitForNextFrame();
}

int App::Run() {
  while (!engine_->quitting()) Frame();
  return 0;
}

}  // namespace Kivra
