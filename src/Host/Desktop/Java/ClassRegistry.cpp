// The desktop's side of the bridge: classes are C++ definitions registered
// by name, in place of the virtual machine's class loader.
#include <mutex>

#include "Host/Java/JavaBridge.h"

namespace Host {

namespace {
struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const JavaClassDef>, std::less<>> classes;
};
Registry& Classes() {
  static Registry r;
  return r;
}

}  // namespace

JavaClass::JavaClass(std::string_view name) {
  auto& r = Classes();
  std::lock_guard guard(r.lock);
  auto it = r.classes.find(name);
  if (it == r.classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(name));
  def_ = it->second;
}

JavaValue JavaClass::CallStaticValue(std::string_view method, const JavaArgs& args) const {
  auto it = def_->staticMethods.find(method);
  if (it == def_->staticMethods.end())
    throw JavaException("java.lang.NoSuchMethodError: static " + def_->name + "." + std::string(method));
  return it->second(args);
}

JavaObject JavaClass::NewValue(const JavaArgs& args) const {
  if (!def_->constructor) throw JavaException("java.lang.NoSuchMethodError: " + def_->name + ".<init>");
  auto made = def_->constructor(args);
  if (!made) throw JavaException("java.lang.InstantiationException: " + def_->name);
  return JavaObject(std::move(made));
}

JavaValue JavaClass::GetStaticValue(std::string_view field) const {
  auto it = def_->staticFields.find(field);
  if (it == def_->staticFields.end())
    throw JavaException("java.lang.NoSuchFieldError: static " + def_->name + "." + std::string(field));
  return it->second();
}

bool JavaBridge::RegisterClass(JavaClassDef def) {
  auto& r = Classes();
  std::lock_guard guard(r.lock);
  std::string name = def.name;
  r.classes[name] = std::make_shared<const JavaClassDef>(std::move(def));
  return true;
}

void JavaBridge::UnregisterClass(std::string_view name) {
  auto& r = Classes();
  std::lock_guard guard(r.lock);
  if (auto it = r.classes.find(name); it != r.classes.end()) r.classes.erase(it);
}

bool JavaBridge::HasClass(std::string_view name) {
  auto& r = Classes();
  std::lock_guard guard(r.lock);
  return r.classes.find(name) != r.classes.end();
}

}  // namespace Host
