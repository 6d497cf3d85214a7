/*
 * Exercises the native helper on a desktop, first with a working bridge and then with a class name
 * that can't be found. A scoped log hook collects the messages, so the tests can count errors and
 * read the last line. The locale answers come from LANG, which is set before the engine and helper
 * are used.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Tools/AndroidNativeHelper.h"

using namespace ZorvFramework;

namespace {
struct Lines {
  std::vector<std::pair<Kivra::LogLevel, std::string>> all;
  int hook;
  Lines() {
    Kivra::Log::SetEcho(false);
    // The hook captures this, so the object must stay where it is until the destructor removes the
    // hook.
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) { all.emplace_back(l, std::string(m)); });
  }
  ~Lines() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  int Errors() const {
    int n = 0;
    for (auto& [l, m] : all) n += l == Kivra::LogLevel::Error;
    return n;
  }
};
}  // namespace

TEST(AndroidNativeHelper, ReadsTheDesktopsLocaleVersionAndNotice) {
  // Copied into a string because setenv may invalidate the pointer that getenv returned. LC_ALL
  // and LC_MESSAGES are cleared below since they take precedence over LANG.
  std::string saved = std::getenv("LANG") ? std::getenv("LANG") : "";
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "en_US.UTF-8", 1);
  Kivra::Engine engine;
  Lines log;
  AndroidNativeHelper& h = AndroidNativeHelper::S();
  EXPECT_EQ(h.GetLanguageFromResources(), "EN");
  EXPECT_EQ(h.GetCountryFormResources(), "US");
  EXPECT_EQ(h.GetCountryFromSim(), "") << "no mobile network on a desktop";
  EXPECT_GT(h.GetAppVersionCode(), 0);
  h.ShowToast("saved");
  ASSERT_FALSE(log.all.empty());
  EXPECT_EQ(log.all.back().second, "[toast] saved");
  EXPECT_EQ(log.Errors(), 0);
  setenv("LANG", saved.c_str(), 1);
}

TEST(AndroidNativeHelper, AFailingBridgeAnswersEmptyAndLogsOnce) {
  Kivra::Engine engine;
  Lines log;
  AndroidNativeHelper h("com.example.NoSuchPlayer");
  // This is a local object, not the shared one from S(), so its initialisation is called by hand.
  h.OnSingletonInit();
  EXPECT_EQ(log.Errors(), 1) << "the missing class";
  EXPECT_EQ(h.GetLanguageFromResources(), "");
  EXPECT_EQ(h.GetCountryFormResources(), "");
  EXPECT_EQ(h.GetCountryFromSim(), "");
  EXPECT_EQ(log.Errors(), 4) << "one line for each query";
  h.ShowToast("x");
  EXPECT_EQ(log.all.back().second.rfind("android toast:", 0), 0u);
  EXPECT_THROW(h.GetAppVersionCode(), Host::JavaException) << "the version code lets the failure through";
}
