// The part of Android that the framework reads through the bridge, as the
// desktop provides it: the player class's current activity, its package,
// resources, telephony and activity services (the last answers the machine's
// memory), and the short notice. The language and
// country are the desktop's locale; a desktop has no mobile network, so its
// network country is empty.
#include <cctype>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "Engine/Core/Log.h"
#include "Host/Desktop/Java/AndroidClasses.h"
#include "Host/Java/JavaBridge.h"
#include "Host/Notifications.h"

#ifndef TERCET_VERSION_CODE
// Used when the build sets no version of its own; getPackageInfo reports both values.
#define TERCET_VERSION_CODE 1
#endif
#ifndef TERCET_VERSION_NAME
#define TERCET_VERSION_NAME "1.0.0"
#endif

namespace Host::Android {

namespace {

// A missing argument reads as an empty string, so the callers need no count check of their own.
std::string Arg(const JavaArgs& args, size_t i) { return i < args.size() ? args[i].As<std::string>() : std::string(); }

std::shared_ptr<JavaInstance> MakeLocale() {
  // Read once per locale object; the handlers below keep copies, so one object gives the same
  // answers for life. Language "pt" with country "BR" prints as "pt_BR", and "en" without a
  // country as "en".
  DesktopLocale l = ReadDesktopLocale();
  auto locale = std::make_shared<ScriptedInstance>("java.util.Locale");
  locale->On("getLanguage", [l](const JavaArgs&) { return JavaValue(l.language); })
      .On("getCountry", [l](const JavaArgs&) { return JavaValue(l.country); })
      .On("toString",
          [l](const JavaArgs&) { return JavaValue(l.country.empty() ? l.language : l.language + "_" + l.country); });
  return locale;
}

// The dollar sign is how Java names a nested class at run time. The constructor and getMemoryInfo
// both go by this name.
constexpr const char* kMemoryInfoClass = "android.app.ActivityManager$MemoryInfo";

std::shared_ptr<JavaInstance> NewMemoryInfo() {
  auto info = std::make_shared<ScriptedInstance>(kMemoryInfoClass);
  // Both fields exist from the start and read 0 until getMemoryInfo fills them.
  info->Set("totalMem", int64_t(0)).Set("availMem", int64_t(0));
  return info;
}

// Fills a MemoryInfo the caller made, as the real service does.
JavaValue GetMemoryInfo(const JavaArgs& args) {
  // Anything but exactly one scripted object gives null here and ends in the exception below, much
  // as Java finds no method for the wrong arguments.
  auto* info = args.size() == 1 ? dynamic_cast<ScriptedInstance*>(args[0].As<JavaObject>().instance().get()) : nullptr;
  if (!info || info->ClassName() != kMemoryInfoClass)
    throw JavaException("java.lang.NoSuchMethodError: android.app.ActivityManager.getMemoryInfo with these arguments");
  // The system counts memory in pages: 4,000,000 pages of 4096 bytes make 16,384,000,000 bytes.
  // That exceeds 32 bits, hence the int64_t before multiplying. A figure the system can't give
  // comes back as -1, and then both fields keep their values.
  const long page = sysconf(_SC_PAGESIZE), total = sysconf(_SC_PHYS_PAGES), avail = sysconf(_SC_AVPHYS_PAGES);
  if (page > 0 && total > 0 && avail >= 0)
    info->Set("totalMem", int64_t(total) * page).Set("availMem", int64_t(avail) * page);
  return {};
}

// Builds the activity and the objects reachable from it. The handlers hold those by shared_ptr, so
// they live as long as the activity does and each call returns the same object.
std::shared_ptr<JavaInstance> MakeActivity() {
  auto packageManager = std::make_shared<ScriptedInstance>("android.content.pm.PackageManager");
  packageManager->On("getPackageInfo", [](const JavaArgs& args) -> JavaValue {
    // Only the app's own package is known; other names fail as Android does for a package that is
    // not installed.
    if (Arg(args, 0) != kPackageName)
      throw JavaException("android.content.pm.PackageManager$NameNotFoundException: " + Arg(args, 0));
    auto info = std::make_shared<ScriptedInstance>("android.content.pm.PackageInfo");
    info->Set("versionCode", int32_t(TERCET_VERSION_CODE))
        .Set("versionName", std::string(TERCET_VERSION_NAME))
        .Set("packageName", std::string(kPackageName));
    return std::shared_ptr<JavaInstance>(info);
  });

  auto telephony = std::make_shared<ScriptedInstance>("android.telephony.TelephonyManager");
  telephony->On("getNetworkCountryIso", [](const JavaArgs&) { return JavaValue(std::string()); })
      .On("getSimCountryIso", [](const JavaArgs&) { return JavaValue(std::string()); });

  auto resources = std::make_shared<ScriptedInstance>("android.content.res.Resources");
  resources->On("getConfiguration", [](const JavaArgs&) -> JavaValue {
    auto configuration = std::make_shared<ScriptedInstance>("android.content.res.Configuration");
    // Each getConfiguration call builds a new configuration with a freshly read locale.
    configuration->Set("locale", MakeLocale());  // read now: the desktop's locale may change between runs
    return std::shared_ptr<JavaInstance>(configuration);
  });

  auto activityManager = std::make_shared<ScriptedInstance>("android.app.ActivityManager");
  activityManager->On("getMemoryInfo", GetMemoryInfo);

  auto application = std::make_shared<ScriptedInstance>("android.app.Application");
  application->On("getPackageName", [](const JavaArgs&) { return JavaValue(std::string(kPackageName)); });

  auto activity = std::make_shared<ScriptedInstance>("android.app.Activity");
  activity->On("getApplicationContext", [application](const JavaArgs&) { return JavaValue(application); })
      .On("getPackageManager", [packageManager](const JavaArgs&) { return JavaValue(packageManager); })
      .On("getPackageName", [](const JavaArgs&) { return JavaValue(std::string(kPackageName)); })
      .On("getResources", [resources](const JavaArgs&) { return JavaValue(resources); })
      .On("getSystemService",
          [telephony, activityManager](const JavaArgs& args) {
            // "phone" and "activity" are the values of Android's TELEPHONY_SERVICE and
            // ACTIVITY_SERVICE. Other names get an empty value, not an exception, so callers must
            // check for it.
            const std::string name = Arg(args, 0);
            if (name == "phone") return JavaValue(telephony);
            if (name == "activity") return JavaValue(activityManager);
            return JavaValue();
          })
      // The notification permission is the host's; the desktop grants no other.
      .On("checkSelfPermission", [](const JavaArgs& args) {
        // Asked anew on each call, so a permission granted later is seen. Android's own codes are
        // 0 for granted and -1 for denied.
        const bool held = Arg(args, 0) == "android.permission.POST_NOTIFICATIONS" && Notifications().HasPermission();
        return JavaValue(int32_t(held ? 0 : -1));
      });
  return activity;
}

}  // namespace

// Tells the bridge which classes exist and which fields, methods and constructors they offer. A
// class that Java code names through the bridge needs an entry here as well as its scripted
// object.
void RegisterAndroidClasses() {
  JavaClassDef player;
  player.name = kEnginePlayerClass;
  player.staticFields["currentActivity"] = [] {
    // Built at the first read of the field and kept, so callers that fetch the activity at
    // different times hold the same one.
    static std::shared_ptr<JavaInstance> activity = MakeActivity();
    return JavaValue(activity);
  };
  JavaBridge::RegisterClass(std::move(player));

  // The desktop stands in for a current phone (Android 14).
  JavaClassDef version;
  version.name = "android.os.Build$VERSION";
  version.staticFields["SDK_INT"] = [] { return JavaValue(int32_t(34)); };
  JavaBridge::RegisterClass(std::move(version));

  JavaClassDef memoryInfo;
  memoryInfo.name = kMemoryInfoClass;
  memoryInfo.constructor = [](const JavaArgs& args) -> std::shared_ptr<JavaInstance> {
    // The class has only the constructor without arguments.
    if (!args.empty()) throw JavaException(std::string("java.lang.NoSuchMethodError: ") + kMemoryInfoClass + ".<init>");
    return NewMemoryInfo();
  };
  JavaBridge::RegisterClass(std::move(memoryInfo));

  JavaClassDef toast;
  toast.name = "android.widget.Toast";
  toast.staticFields["LENGTH_SHORT"] = [] { return JavaValue(int32_t(0)); };
  toast.staticFields["LENGTH_LONG"] = [] { return JavaValue(int32_t(1)); };
  toast.staticMethods["makeText"] = [](const JavaArgs& args) -> JavaValue {
    // The context must be the activity itself; the application object from getApplicationContext
    // has another class name and is refused.
    if (args.size() != 3 || args[0].As<JavaObject>().ClassName() != "android.app.Activity")
      throw JavaException("java.lang.NoSuchMethodError: static android.widget.Toast.makeText with these arguments");
    std::string text = args[1].As<std::string>();
    int32_t duration = args[2].As<int32_t>();
    auto shown = std::make_shared<ScriptedInstance>("android.widget.Toast");
    // Nothing is logged until show is called. Text and duration are copied into the handler, since
    // the arguments are gone by then, and each further show logs again.
    shown->On("show", [text, duration](const JavaArgs&) {
      // The desktop's notice is a log line.
      Kivra::Log::Info((duration == 0 ? "[toast] " : "[toast, long] ") + text);
      return JavaValue();
    });
    return std::shared_ptr<JavaInstance>(shown);
  };
  JavaBridge::RegisterClass(std::move(toast));
}

namespace {
// Registers the classes during static initialisation, without a call from elsewhere.
const bool registered = (RegisterAndroidClasses(), true);
}  // namespace

DesktopLocale ReadDesktopLocale() {
  std::string text;
  // The usual order of precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable
  // that is set but empty is passed over.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(name); v && *v) {
      text = v;
      break;
    }
  // "pt_BR.UTF-8@euro": language, then country, then the rest.
  auto cut = text.find_first_of(".@");
  if (cut != std::string::npos) text.resize(cut);
  DesktopLocale l;
  // Tested after the cut, so "C.UTF-8" also counts as "C" and gives English with no country.
  if (text.empty() || text == "C" || text == "POSIX") {
    l.language = "en";
    return l;
  }
  auto under = text.find_first_of("_-");
  // "pt_BR" splits into "pt" and "BR". With no separator the whole text is the language and the
  // country stays empty.
  l.language = text.substr(0, under);
  if (under != std::string::npos) l.country = text.substr(under + 1);
  // tolower and toupper are undefined for negative values, which a plain char may hold, hence the
  // cast.
  for (auto& c : l.language) c = char(std::tolower(static_cast<unsigned char>(c)));
  for (auto& c : l.country) c = char(std::toupper(static_cast<unsigned char>(c)));
  return l;
}

// Does nothing at run time. A call to it makes the linker keep this object file when it sits in a
// static library, and with it the registration above.
void EnsureRegistered() { (void)registered; }

}  // namespace Host::Android
