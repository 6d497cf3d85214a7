// The key-value store's Java class as the desktop provides it. Like the
// library on a phone, the default instance is there only after initialize()
// was given a context, and encode() picks the stored type from its argument.
#include "Host/Desktop/Java/MmkvClass.h"

#include <mutex>

#include "Engine/Engine.h"
#include "Host/Java/JavaBridge.h"
#include "Host/Paths.h"
#include "Host/Store/PlayerStore.h"

namespace Host {

namespace {

IKeyValueStore& Backing() { return KeyValueStore(); }

const std::string& KeyArg(const JavaArgs& args) {
  if (args.empty()) throw JavaException("java.lang.IllegalArgumentException: no key");
  return args[0].Text();
}

// The default instance: every call reaches the backing of the running engine.
class DefaultMmkv final : public JavaInstance {
 public:
  std::string ClassName() const override { return Mmkv::kClass; }

  JavaValue Invoke(std::string_view method, const JavaArgs& args) override {
    IKeyValueStore& b = Backing();
    if (method == "encode") {
      if (args.size() != 2) throw JavaException("java.lang.NoSuchMethodError: MMKV.encode needs a key and a value");
      const std::string& key = KeyArg(args);
      const std::string_view type = args[1].TypeName();
      if (type == "String") return b.EncodeString(key, args[1].As<std::string>());
      if (type == "boolean") return b.EncodeBool(key, args[1].As<bool>());
      if (type == "int") return b.EncodeInt(key, args[1].As<int32_t>());
      if (type == "long") return b.EncodeLong(key, args[1].As<int64_t>());
      if (type == "float") return b.EncodeFloat(key, args[1].As<float>());
      if (type == "double") return b.EncodeDouble(key, args[1].As<double>());
      if (type == "null") {  // a null string removes the entry, as the library does
        b.RemoveValueForKey(key);
        return true;
      }
      throw JavaException(std::string("java.lang.NoSuchMethodError: MMKV.encode of ") + args[1].TypeName());
    }
    if (method == "decodeString") {
      const std::string& key = KeyArg(args);
      JavaValue fallback = args.size() > 1 ? args[1] : JavaValue();
      if (!b.ContainsKey(key)) return fallback;
      return b.DecodeString(key, fallback.As<std::string>());
    }
    if (method == "decodeBool") return b.DecodeBool(KeyArg(args), Fallback<bool>(args));
    if (method == "decodeInt") return b.DecodeInt(KeyArg(args), Fallback<int32_t>(args));
    if (method == "decodeLong") return b.DecodeLong(KeyArg(args), Fallback<int64_t>(args));
    if (method == "decodeFloat") return b.DecodeFloat(KeyArg(args), Fallback<float>(args));
    if (method == "decodeDouble") return b.DecodeDouble(KeyArg(args), Fallback<double>(args));
    if (method == "containsKey") return b.ContainsKey(KeyArg(args));
    if (method == "removeValueForKey") {
      b.RemoveValueForKey(KeyArg(args));
      return {};
    }
    if (method == "clearAll") {
      b.ClearAll();
      return {};
    }
    return JavaInstance::Invoke(method, args);
  }

 private:
  template <class T>
  static T Fallback(const JavaArgs& args) {
    return args.size() > 1 ? args[1].As<T>() : T{};
  }
};

struct ClassState {
  std::mutex lock;
  uint64_t initializedGeneration = 0;
  bool initialized = false;
  std::shared_ptr<JavaInstance> instance = std::make_shared<DefaultMmkv>();
};
ClassState& State() {
  static ClassState s;
  return s;
}
uint64_t Generation() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  return e ? e->generation() : 0;
}

bool RegisterClasses() {
  JavaClassDef mmkv;
  mmkv.name = Mmkv::kClass;
  mmkv.staticMethods["initialize"] = [](const JavaArgs& args) -> JavaValue {
    if (args.empty() || args[0].IsNull())
      throw JavaException("java.lang.NullPointerException: MMKV.initialize needs a context");
    auto& s = State();
    std::lock_guard guard(s.lock);
    s.initialized = true;
    s.initializedGeneration = Generation();
    return DataFolder() + "/mmkv";
  };
  mmkv.staticMethods["defaultMMKV"] = [](const JavaArgs&) -> JavaValue {
    auto& s = State();
    std::lock_guard guard(s.lock);
    if (!s.initialized || s.initializedGeneration != Generation())
      throw JavaException("java.lang.IllegalStateException: You should Call MMKV.initialize() first.");
    return s.instance;
  };
  // The desktop store has no log of its own; the level is only checked.
  mmkv.staticMethods["setLogLevel"] = [](const JavaArgs& args) -> JavaValue {
    if (args.size() != 1 || args[0].As<JavaObject>().ClassName() != Mmkv::kLogLevelClass)
      throw JavaException("java.lang.NoSuchMethodError: MMKV.setLogLevel needs an MMKVLogLevel");
    return {};
  };
  JavaBridge::RegisterClass(std::move(mmkv));

  JavaClassDef level;
  level.name = Mmkv::kLogLevelClass;
  int32_t ordinal = 0;
  for (const char* name : {"LevelDebug", "LevelInfo", "LevelWarning", "LevelError", "LevelNone"}) {
    auto constant = std::make_shared<ScriptedInstance>(Mmkv::kLogLevelClass);
    constant->Set("name", std::string(name)).Set("ordinal", ordinal++);
    level.staticFields[name] = [constant] { return JavaValue(std::shared_ptr<JavaInstance>(constant)); };
  }
  JavaBridge::RegisterClass(std::move(level));
  return true;
}

const bool registered = RegisterClasses();

}  // namespace

void Mmkv::EnsureRegistered() { (void)registered; }

void Mmkv::Register() { RegisterClasses(); }

}  // namespace Host
