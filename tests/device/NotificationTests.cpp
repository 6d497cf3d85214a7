/*
 * Drives the Android notification backend against a scripted Java singleton and compares the
 * recorded calls, then checks the JSON text of a configuration. The backend's calls land on the
 * instance that getInstance hands out, whose handlers write down the method name and argument
 * types. The script therefore has to be registered before the backend is used.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Fields.h"
#include "Host/Java/JavaBridge.h"
#include "device/Notification/KivraNotification.h"
#include "device/Notification/NotificationConfig.h"
#include "support/PlayerDevice.h"

using namespace Tarvo::Notification;
using TestSupport::PlayerDevice;

namespace {
// The plugin's singleton, keeping every call with its argument types.
struct ScriptedPlugin {
  std::vector<std::string> calls;
  ScriptedPlugin() {
    auto instance = std::make_shared<Host::ScriptedInstance>(AndroidNotification::KivraNotificationPath);
    for (const char* m : {AndroidNotification::MethodInitNotification, AndroidNotification::MethodUpdateEnable,
                          AndroidNotification::MethodUpdateShowAll, AndroidNotification::MethodStartNotification})
      instance->On(m, [this, m](const Host::JavaArgs& args) {
        // Records types, not values: UpdateEnable(false) becomes "updateEnable Object boolean",
        // with the activity as the Object.
        std::string line = m;
        for (auto& a : args) line += std::string(" ") + a.TypeName();
        calls.push_back(line);
        return Host::JavaValue();
      });
    Host::JavaClassDef def;
    def.name = AndroidNotification::KivraNotificationPath;
    // The lambda shares ownership of the instance, which keeps it alive while the class is
    // registered. Its handlers point at this object, hence the removal in the destructor.
    def.staticMethods["getInstance"] = [instance](const Host::JavaArgs&) {
      return Host::JavaValue(std::shared_ptr<Host::JavaInstance>(instance));
    };
    def.staticMethods["hasOverlayPermission"] = [](const Host::JavaArgs& args) {
      // True needs exactly one non-null argument, so the test's expectation of true also proves
      // that something was passed for the activity.
      return Host::JavaValue(args.size() == 1 && !args[0].IsNull());
    };
    Host::JavaBridge::RegisterClass(std::move(def));
  }
  ~ScriptedPlugin() { Host::JavaBridge::UnregisterClass(AndroidNotification::KivraNotificationPath); }
};
}  // namespace

TEST(Notification, CallsReachThePluginWithTheActivityFirstAndJavaTypes) {
  PlayerDevice device;
  ScriptedPlugin plugin;
  AndroidNotification backend;
  backend.InitNotification("20250601120000", 2, true, "English");
  backend.UpdateEnable(false);
  backend.UpdateShowAll(false);
  backend.StartNotification();
  EXPECT_EQ(plugin.calls, (std::vector<std::string>{"initNotification Object String int boolean String",
                                                    "updateEnable Object boolean", "updateShowAll Object boolean",
                                                    "startNotification Object"}));
  EXPECT_TRUE(NotificationUtilities::HasOverlayPermission());
  EXPECT_THROW(NotificationUtilities::GetFirebaseMessageToken(), Host::JavaException) << "not scripted: not caught";
}

TEST(Notification, TheConfigurationIsWrittenUnderItsFieldNames) {
  NotificationConfig config;
  config.SetNotificationInfo(1, 20, 30, true, false);
  config.SetNotificationMessage({1, 7, {{"English", "Come back", "Tiles are waiting"}}});
  // Compared as whole text, so field order matters too. The two event fields were not set and
  // appear as null, while the empty fullscreen list is written as [].
  EXPECT_EQ(Kivra::ToJson(config),
            "{\"notifications\":[{\"id\":1,\"hour\":20,\"minute\":30,\"loop\":true,\"supportFullScreen\":false,"
            "\"sendEvent\":null,\"clickEvent\":null}],\"messages\":[{\"notification\":1,\"id\":7,\"contents\":"
            "[{\"language\":\"English\",\"title\":\"Come back\",\"message\":\"Tiles are waiting\"}]}],"
            "\"fullscreen\":[]}");
}
