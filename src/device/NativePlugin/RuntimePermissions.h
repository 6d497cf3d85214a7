#pragma once
// The engine's runtime-permission requests: granted now, or asked for with
// an answer per permission (denied for good counts as denied).
#include <functional>
#include <string>
#include <vector>

#include "Host/Java/JavaBridge.h"

namespace Tarvo::Tools {

class RuntimePermissions {
 public:
  // The activity's own check; false without an activity or on any failure.
  static bool HasUserAuthorizedPermission(const std::string& permission) {
    try {
      auto activity = Host::JavaClass(Host::kEnginePlayerClass).GetStatic<Host::JavaObject>("currentActivity");
      return activity && activity.Call<int32_t>("checkSelfPermission", permission) == 0;
    } catch (const Host::JavaException&) {
      return false;
    }
  }
  // TODO: the engine has no permission request yet (a host service the host
  // layer still lacks); until it does the request gets no answer, as a dialog
  // the player leaves open.
  static void RequestUserPermissions(const std::vector<std::string>& permissions,
                                     std::function<void(const std::string&, bool)> answer) {
    (void)permissions, (void)answer;
  }
};

}  // namespace Tarvo::Tools
