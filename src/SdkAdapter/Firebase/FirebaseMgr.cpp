/*
 * Starts the analytics service and holds back actions that need it until its availability check
 * passes. OnChecked then sets `ready` and runs them in the order they were added; from then on
 * TryAddInitAction runs an action at once. If the check fails, `ready` stays false and the actions
 * keep waiting.
 */
#include "SdkAdapter/Firebase/FirebaseMgr.h"

#include "Engine/Core/Delegate.h"
#include "Engine/Core/Log.h"
#include "Host/Analytics.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace SdkAdapter {

void FirebaseMgr::Init() { Host::Analytics().Start(Kivra::Callback<bool>(this, &FirebaseMgr::OnChecked)); }

void FirebaseMgr::OnChecked(bool available) {
  if (!available) {
    Kivra::Log::Error("Could not resolve all Firebase dependencies: Unavailable");
    return;
  }
  ready = true;
  ZorvFramework::Log::i("******firebase ready******");
  try {
    // An action may add another; it runs at once, since the check has passed.
    for (size_t i = 0; i < m_InitAction.size(); ++i) {
      auto action = m_InitAction[i];
      // An empty function is skipped, since calling it would throw std::bad_function_call and end
      // the loop.
      if (action) action();
    }
    m_InitAction.clear();
  } catch (const std::exception& e) {
    Kivra::Log::Error(std::string("firebase init call back error:") + e.what());
  }
  // Called even when an action threw a standard exception, as that was caught above.
  if (OnFirebaseInitialized) OnFirebaseInitialized();
}

void FirebaseMgr::TryAddInitAction(std::function<void()> action) {
  if (ready) {
    if (action) action();
    return;
  }
  m_InitAction.push_back(std::move(action));
}

void FirebaseMgr::LogException(const std::exception& e) {
  // Before the service is ready the exception is dropped, not kept for later; FirebaseLog treats
  // its messages the same way.
  if (ready) ZorvFramework::Log::e(e);
}

void FirebaseMgr::FirebaseLog(std::string_view msg) {
  if (ready) ZorvFramework::Log::i(msg);
}

}  // namespace SdkAdapter
