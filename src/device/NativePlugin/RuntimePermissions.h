#pragma once
// The engine's runtime-permission requests: granted now, or asked for with
// an answer per permission. The notification permission is the host's; the
// desktop grants no other, and a request for one gets no answer, as a dialog
// the player leaves open.
#include <functional>
#include <string>
#include <vector>

#include "Host/Java/JavaBridge.h"
#include "Host/Notifications.h"

namespace Tarvo::Tools {

class RuntimePermissions {
 public:
  static constexpr const char* PostNotifications = "android.permission.POST_NOTIFICATIONS";

  // The three answers of one request, each called with the permission's name.
  struct Callbacks {
    std::function<void(const std::string&)> granted;
    std::function<void(const std::string&)> denied;
    std::function<void(const std::string&)> deniedAndDontAskAgain;
  };

  // The activity's own check; false without an activity or on any failure.
  static bool HasUserAuthorizedPermission(const std::string& permission) {
    try {
      auto activity = Host::JavaClass(Host::kEnginePlayerClass).GetStatic<Host::JavaObject>("currentActivity");
      return activity && activity.Call<int32_t>("checkSelfPermission", permission) == 0;
    } catch (const Host::JavaException&) {
      return false;
    }
  }

  static void RequestUserPermission(const std::string& permission, Callbacks callbacks) {
    if (permission != PostNotifications) return;
    Host::Notifications().AskPermission([permission, callbacks](Host::PermissionAnswer a) {
      const auto& answer = a == Host::PermissionAnswer::Granted  ? callbacks.granted
                           : a == Host::PermissionAnswer::Denied ? callbacks.denied
                                                                 : callbacks.deniedAndDontAskAgain;
      if (answer) answer(permission);
    });
  }

  // Denied for good counts as denied.
  static void RequestUserPermissions(const std::vector<std::string>& permissions,
                                     std::function<void(const std::string&, bool)> answer) {
    for (const auto& p : permissions) {
      auto yes = [answer](const std::string& name) {
        if (answer) answer(name, true);
      };
      auto no = [answer](const std::string& name) {
        if (answer) answer(name, false);
      };
      RequestUserPermission(p, {yes, no, no});
    }
  }
};

}  // namespace Tarvo::Tools
