/*
 * Registers a scripted Java class with the bridge and drives it through the same wrappers a caller
 * would use, then checks how the desktop locale is read. Calls go out through JavaClass and
 * JavaObject to lambdas in the class definition, and come back through a JavaProxy the caller
 * passes in. Both tests change state shared by the process, the class registry and the
 * environment, so each puts things back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Host/Desktop/Java/AndroidClasses.h"
#include "Host/Java/JavaBridge.h"

using namespace Host;

TEST(JavaBridge, ClassesMethodsFieldsAndProxiesByName) {
  JavaClassDef def;
  def.name = "com.test.Plugin";
  int counter = 0;
  def.staticFields["VERSION"] = [] { return JavaValue(int32_t(3)); };
  // Every run of this lambda builds a new instance, but all instances add to the one counter in
  // the test's frame, so the sum belongs to the class and not to an object.
  def.staticFields["instance"] = [&counter] {
    auto o = std::make_shared<ScriptedInstance>("com.test.Plugin");
    o->On("add", [&counter](const JavaArgs& a) { return JavaValue(counter += a.at(0).As<int32_t>()); });
    return JavaValue(std::shared_ptr<JavaInstance>(o));
  };
  // Answers through the listener the caller passed, as a plugin does.
  def.staticMethods["ask"] = [](const JavaArgs& a) {
    a.at(0).As<std::shared_ptr<JavaProxy>>()->Invoke("onResult", {JavaValue("granted"), JavaValue(int32_t(7))});
    return JavaValue();
  };
  JavaBridge::RegisterClass(def);

  JavaClass plugin("com.test.Plugin");
  EXPECT_EQ(plugin.GetStatic<int32_t>("VERSION"), 3);
  EXPECT_EQ(plugin.GetStatic<int64_t>("VERSION"), 3) << "int widens to long";
  JavaObject obj = plugin.GetStatic<JavaObject>("instance");
  EXPECT_EQ(obj.Call<int32_t>("add", int32_t(5)), 5);
  EXPECT_EQ(obj.ClassName(), "com.test.Plugin");

  std::string heard;
  auto listener = std::make_shared<JavaProxy>("com.test.Plugin$Listener");
  listener->On("onResult", [&](const JavaArgs& a) {
    heard = a[0].As<std::string>() + std::to_string(a[1].As<int32_t>());
    return JavaValue();
  });
  plugin.CallStatic("ask", listener);
  EXPECT_EQ(heard, "granted7");
  EXPECT_TRUE(listener->Invoke("onOther", {}).IsNull()) << "a method the proxy does not handle answers null";

  // Everything the machine would raise arrives as a JavaException.
  EXPECT_THROW(JavaClass("com.test.Missing"), JavaException);
  EXPECT_THROW(plugin.CallStatic("nothing"), JavaException);
  EXPECT_THROW(plugin.GetStatic<int32_t>("nothing"), JavaException);
  EXPECT_THROW(obj.Call<std::string>("add", int32_t(1)), JavaException) << "an int is not a String";
  EXPECT_THROW(obj.Call("missing"), JavaException);
  EXPECT_THROW(plugin.New(), JavaException) << "a class without a constructor";
  EXPECT_THROW(JavaObject().Call<int32_t>("add", int32_t(1)), JavaException) << "a call on null";
  EXPECT_EQ(JavaValue().As<std::string>(), "") << "a null String reads as empty";
  // The definition holds a reference to the local counter, so it has to leave the registry before
  // the test returns.
  JavaBridge::UnregisterClass("com.test.Plugin");
  EXPECT_FALSE(JavaBridge::HasClass("com.test.Plugin"));
}

// A non-empty LC_ALL wins over LANG, and an empty one counts as unset. "pt_BR.UTF-8@x" loses its
// encoding and modifier and gives "pt" and "BR", while "C" or nothing at all gives "en" without a
// country.
TEST(JavaBridge, TheDesktopLocaleComesFromTheEnvironment) {
  struct Case {
    const char* lcAll;
    const char* lang;
    const char* language;
    const char* country;
  } cases[] = {
      {"", "en_US.UTF-8", "en", "US"},
      {"pt_BR.UTF-8@x", "de_DE", "pt", "BR"},
      {"", "C", "en", ""},
      {"", "", "en", ""},
  };
  // Copied into strings at once, because a later setenv may invalidate what getenv returned.
  std::string saveAll = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
  std::string saveLang = std::getenv("LANG") ? std::getenv("LANG") : "";
  unsetenv("LC_MESSAGES");
  for (auto& c : cases) {
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LANG", c.lang, 1);
    auto l = Android::ReadDesktopLocale();
    EXPECT_EQ(l.language, c.language) << c.lang;
    EXPECT_EQ(l.country, c.country) << c.lang;
  }
  setenv("LC_ALL", saveAll.c_str(), 1);
  setenv("LANG", saveLang.c_str(), 1);
}
