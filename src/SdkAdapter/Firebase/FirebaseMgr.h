#pragma once
// The analytics service's start-up check, run once at start-up; actions that
// need the service wait here until it has passed.
#include <exception>
#include <functional>
#include <string_view>
#include <vector>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace SdkAdapter {

class FirebaseMgr : public ZorvFramework::TSingleton<FirebaseMgr> {
 public:
  bool ready = false;
  // Run once, after the waiting actions.
  std::function<void()> OnFirebaseInitialized;

  void Init();
  // At once when ready, else when it gets ready, in the order added.
  void TryAddInitAction(std::function<void()> action);
  // Crash reporting has no desktop service: both only write to the log once ready.
  void LogException(const std::exception& e);
  void FirebaseLog(std::string_view msg);

 private:
  void OnChecked(bool available);
  std::vector<std::function<void()>> m_InitAction;
};

}  // namespace SdkAdapter
