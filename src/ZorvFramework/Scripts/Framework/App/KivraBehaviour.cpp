/*
 * Passes each engine callback to its listener list through Guard, which logs a throw under a
 * prefix naming the callback. The frame and quit callbacks first ask for a live listener, so an
 * idle list costs no guarded call; pause skips that test, as Invoke on an empty list does nothing.
 */
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"

#include <exception>
#include <string>

#include "Engine/Core/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(KivraBehaviour)

namespace {
template <class F>
void Guard(const char* prefix, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string(prefix) + e.what());
  } catch (...) {
    Kivra::Log::Error(std::string(prefix) + "unknown exception");
  }
}
}  // namespace

void KivraBehaviour::FixedUpdate() {
  if (!m_FixUpdateAction.Empty()) Guard("mono fix update error:", [this] { m_FixUpdateAction.Invoke(); });
}
void KivraBehaviour::Update() {
  if (!m_UpdateAction.Empty()) Guard("mono update error:", [this] { m_UpdateAction.Invoke(); });
}
void KivraBehaviour::LateUpdate() {
  if (!m_LateUpdateAction.Empty()) Guard("mono late update error:", [this] { m_LateUpdateAction.Invoke(); });
}
void KivraBehaviour::OnApplicationPause(bool paused) {
  // One guard for both lists: a throwing application listener also keeps this pause from the panel
  // listeners.
  Guard("mono pause error:", [this, paused] {
    m_AppPauseAction.Invoke(paused);
    m_PanelPauseAction.Invoke(paused);
  });
}
void KivraBehaviour::OnApplicationQuit() {
  if (!m_AppQuitAction.Empty()) Guard("mono quit error:", [this] { m_AppQuitAction.Invoke(); });
}

}  // namespace ZorvFramework
