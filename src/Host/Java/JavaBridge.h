#pragma once
// The Java bridge: classes by name, static and instance methods, static
// fields, and callback proxies that implement a Java interface by name. On a
// phone it speaks to the virtual machine; on the desktop the plugin classes
// are written in C++ and registered by name (Host/Desktop/Java), so a caller
// cannot tell the two apart. Every failure the machine would raise (unknown
// class, method or field, a wrong argument or result type, an exception inside
// the method) arrives as a JavaException.
//
//   JavaClass player("com.kivra.player.KivraPlayer");
//   JavaObject activity = player.GetStatic<JavaObject>("currentActivity");
//   int code = activity.Call<JavaObject>("getPackageManager")
//                  .Call<JavaObject>("getPackageInfo", name, 0)
//                  .Get<int>("versionCode");
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Host {

// The engine's Android player class; its static "currentActivity" is the app's activity.
inline constexpr const char* kEnginePlayerClass = "com.kivra.player.KivraPlayer";

class JavaException : public std::runtime_error {
 public:
  explicit JavaException(const std::string& what) : std::runtime_error(what) {}
};

class JavaInstance;
class JavaProxy;

// One value crossing the bridge: null, a primitive, a string, an int[] or a
// long[], an object or a proxy.
class JavaValue {
 public:
  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool v) : v_(v) {}
  JavaValue(int32_t v) : v_(v) {}
  JavaValue(int64_t v) : v_(v) {}
  JavaValue(float v) : v_(v) {}
  JavaValue(double v) : v_(v) {}
  JavaValue(std::string v) : v_(std::move(v)) {}
  JavaValue(std::string_view v) : v_(std::string(v)) {}
  JavaValue(const char* v) : v_(std::string(v)) {}
  JavaValue(std::vector<int32_t> v) : v_(std::move(v)) {}
  JavaValue(std::vector<int64_t> v) : v_(std::move(v)) {}
  JavaValue(std::shared_ptr<JavaInstance> v) : v_(std::move(v)) {}
  JavaValue(std::shared_ptr<JavaProxy> v) : v_(std::move(v)) {}
  JavaValue(const class JavaObject& o);

  bool IsNull() const;
  // The value as T (bool, int32_t, int64_t, float, double, std::string,
  // std::vector<int32_t>, std::vector<int64_t>, JavaObject,
  // std::shared_ptr<JavaProxy>); a JavaException when it is not one. A null
  // object, string or array reads as empty.
  template <class T>
  T As() const;
  // As<std::string>() without the copy.
  const std::string& Text() const;
  const char* TypeName() const;

  // As `*this = JavaValue(x)`, but a text into a text keeps its storage.
  template <class X>
  void Assign(X&& x) {
    using D = std::decay_t<X>;
    if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view> ||
                  std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
      if (auto* s = std::get_if<std::string>(&v_)) {
        s->assign(std::string_view(x));
        return;
      }
    }
    *this = JavaValue(std::forward<X>(x));
  }
  // Lets go of what it holds; a text only empties, keeping its storage.
  void Release() {
    if (auto* s = std::get_if<std::string>(&v_))
      s->clear();
    else
      v_ = std::monostate{};
  }

 private:
  std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, std::vector<int32_t>,
               std::vector<int64_t>, std::shared_ptr<JavaInstance>, std::shared_ptr<JavaProxy>>
      v_;
};

using JavaArgs = std::vector<JavaValue>;

namespace detail {
// The argument list of a call made across the bridge: each thread keeps one
// for each depth of calls under way (a method may call across again), and
// the values are assigned in place, so a call like the last one allocates
// nothing (settings are read this way every few frames). What the call was
// given is let go when it returns. Deeper calls make their own.
class CallArgs {
 public:
  explicit CallArgs(size_t count);
  ~CallArgs();
  CallArgs(const CallArgs&) = delete;
  CallArgs& operator=(const CallArgs&) = delete;
  template <class... A>
  const JavaArgs& Fill(A&&... args) {
    size_t i = 0;
    ((*list_)[i++].Assign(std::forward<A>(args)), ...);
    (void)i;
    return *list_;
  }

 private:
  JavaArgs* list_;
  JavaArgs own_;
  bool kept_ = false;
};
}  // namespace detail

// An object on the other side. Plugin classes derive from it and answer their
// methods and fields by name.
class JavaInstance {
 public:
  virtual ~JavaInstance() = default;
  virtual std::string ClassName() const = 0;
  // Throws JavaException for an unknown method.
  virtual JavaValue Invoke(std::string_view method, const JavaArgs& args);
  virtual JavaValue GetField(std::string_view field);
};

// A JavaInstance made of lambdas, for small plugin objects.
class ScriptedInstance : public JavaInstance {
 public:
  using Handler = std::function<JavaValue(const JavaArgs&)>;
  explicit ScriptedInstance(std::string className) : className_(std::move(className)) {}
  ScriptedInstance& On(std::string method, Handler handler);
  ScriptedInstance& Set(std::string field, JavaValue value);
  std::string ClassName() const override { return className_; }
  JavaValue Invoke(std::string_view method, const JavaArgs& args) override;
  JavaValue GetField(std::string_view field) override;

 private:
  std::string className_;
  std::map<std::string, Handler, std::less<>> methods_;
  std::map<std::string, JavaValue, std::less<>> fields_;
};

// The caller's handle of an object. An empty handle is Java's null: any call
// on it throws.
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::shared_ptr<JavaInstance> instance) : instance_(std::move(instance)) {}
  explicit operator bool() const { return instance_ != nullptr; }
  std::string ClassName() const;

  JavaValue CallValue(std::string_view method, const JavaArgs& args = {}) const;
  template <class R = void, class... A>
  R Call(std::string_view method, A&&... args) const {
    detail::CallArgs call(sizeof...(A));
    JavaValue v = CallValue(method, call.Fill(std::forward<A>(args)...));
    if constexpr (!std::is_void_v<R>) return v.As<R>();
  }
  template <class R>
  R Get(std::string_view field) const {
    return GetValue(field).As<R>();
  }
  JavaValue GetValue(std::string_view field) const;
  const std::shared_ptr<JavaInstance>& instance() const { return instance_; }

 private:
  std::shared_ptr<JavaInstance> instance_;
};

// A class's static side, as the platform registers it.
struct JavaClassDef {
  std::string name;
  std::map<std::string, ScriptedInstance::Handler, std::less<>> staticMethods;
  // Read at each access, so a field can follow the running app.
  std::map<std::string, std::function<JavaValue()>, std::less<>> staticFields;
  // "new"; a class without one cannot be made from our side.
  std::function<std::shared_ptr<JavaInstance>(const JavaArgs&)> constructor;
};

// A class by name. Throws JavaException (a missing class) when none is registered.
class JavaClass {
 public:
  explicit JavaClass(std::string_view name);
  const std::string& name() const { return def_->name; }

  // A new instance; a JavaException when the class has no such constructor.
  JavaObject NewValue(const JavaArgs& args = {}) const;
  template <class... A>
  JavaObject New(A&&... args) const {
    return NewValue(JavaArgs{JavaValue(std::forward<A>(args))...});
  }

  JavaValue CallStaticValue(std::string_view method, const JavaArgs& args = {}) const;
  template <class R = void, class... A>
  R CallStatic(std::string_view method, A&&... args) const {
    detail::CallArgs call(sizeof...(A));
    JavaValue v = CallStaticValue(method, call.Fill(std::forward<A>(args)...));
    if constexpr (!std::is_void_v<R>) return v.As<R>();
  }
  JavaValue GetStaticValue(std::string_view field) const;
  template <class R>
  R GetStatic(std::string_view field) const {
    return GetStaticValue(field).As<R>();
  }

 private:
  std::shared_ptr<const JavaClassDef> def_;
};

// Implements a Java interface (a listener) in C++: the other side calls its
// methods by name. Unknown methods are ignored and answer null.
class JavaProxy {
 public:
  explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  virtual ~JavaProxy() = default;
  const std::string& interfaceName() const { return interfaceName_; }
  virtual JavaValue Invoke(std::string_view method, const JavaArgs& args);
  JavaProxy& On(std::string method, ScriptedInstance::Handler handler);

 private:
  std::string interfaceName_;
  std::map<std::string, ScriptedInstance::Handler, std::less<>> handlers_;
};

namespace JavaBridge {
// Registers (or replaces) a class; the platform's plugin classes register
// themselves from their own .cpp. Answers true, for use in a static.
bool RegisterClass(JavaClassDef def);
void UnregisterClass(std::string_view name);
bool HasClass(std::string_view name);
}  // namespace JavaBridge

template <>
bool JavaValue::As<bool>() const;
template <>
int32_t JavaValue::As<int32_t>() const;
template <>
int64_t JavaValue::As<int64_t>() const;
template <>
float JavaValue::As<float>() const;
template <>
double JavaValue::As<double>() const;
template <>
std::string JavaValue::As<std::string>() const;
template <>
std::vector<int32_t> JavaValue::As<std::vector<int32_t>>() const;
template <>
std::vector<int64_t> JavaValue::As<std::vector<int64_t>>() const;
template <>
JavaObject JavaValue::As<JavaObject>() const;
template <>
std::shared_ptr<JavaProxy> JavaValue::As<std::shared_ptr<JavaProxy>>() const;
template <>
JavaValue JavaValue::As<JavaValue>() const;

}  // namespace Host
