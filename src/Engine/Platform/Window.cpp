/*
 * Hands out injected events before the system's on a poll, and refits the screen to new drawable
 * sizes, reporting only real changes.
 */
#include "Engine/Platform/Window.h"

namespace Kivra {

void Window::Poll(std::vector<PlatformEvent>& out) {
  while (!injected_.empty()) {
    out.push_back(std::move(injected_.front()));
    injected_.pop_front();
  }
  PollSystem(out);
}

void Window::UpdateLayout(int drawableWidth, int drawableHeight, ScreenLimits limits, std::vector<PlatformEvent>* out) {
  ScreenLayout next = ScreenLayout::Fit(drawableWidth, drawableHeight, limits);
  if (next == screen_) return;
  screen_ = next;
  // No list is given when nobody is polling yet.
  if (out) out->push_back(PlatformEvent::Of(PlatformEventType::Resized));
}

}  // namespace Kivra
