#pragma once
// Records to JSON text and back through their field tables. A member declared
// as a base record that holds a derived one is a Polymorphic<Base>: it is
// written with a "$type" member naming the derived class, and read back only
// as a class registered for that base. Failures are logged and answered with
// an empty result.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Value.h"

namespace ZorvFramework {

template <class Base>
struct Polymorphic {
  std::shared_ptr<Base> value;
};

// The classes a "$type" member may name.
class JsonTypes {
 public:
  template <class Derived, class Base>
    requires std::is_base_of_v<Base, Derived> && Kivra::Record<Derived>
  static void Register(std::string name) {
    Entry e;
    e.name = std::move(name);
    e.base = &typeid(Base);
    e.type = &typeid(Derived);
    e.make = [] { return std::shared_ptr<void>(std::static_pointer_cast<Base>(std::make_shared<Derived>())); };
    e.fields = &Derived::KivraFields();
    e.downcast = [](void* base) -> void* { return static_cast<Derived*>(static_cast<Base*>(base)); };
    Add(std::move(e));
  }

  struct Entry {
    std::string name;
    const std::type_info* base = nullptr;
    const std::type_info* type = nullptr;
    std::shared_ptr<void> (*make)() = nullptr;  // a std::shared_ptr<Base> as void
    const Kivra::FieldTable* fields = nullptr;
    void* (*downcast)(void*) = nullptr;  // a Base* to its Derived*
  };
  static const Entry* ByName(const std::type_info& base, std::string_view name);
  static const Entry* ByType(const std::type_info& type);

 private:
  static void Add(Entry e);
};

class JsonHelper {
 public:
  // "" (and "to json error:" logged) on failure.
  template <class T>
  static std::string ToJson(const T& obj) {
    try {
      Kivra::FieldContext ctx;
      std::string text = Kivra::Json::Write(Kivra::Codec<T>::Write(obj, ctx));
      if (ctx.ok()) return text;
      LogToJsonError(ctx.errors.front());
      return "";
    } catch (const std::exception& e) {
      LogToJsonError(e.what());
      return "";
    }
  }
  // Empty (and "json to obj error :" logged) on failure.
  template <class T>
  static std::optional<T> ToObject(std::string_view json) {
    std::string error;
    auto v = Kivra::Json::Parse(json, &error);
    if (v) {
      T out{};
      Kivra::FieldContext ctx;
      if (Kivra::Codec<T>::Read(out, *v, ctx) && ctx.ok()) return out;
      error = ctx.errors.empty() ? "not a value of this type" : ctx.errors.front();
    }
    LogToObjectError(error);
    return std::nullopt;
  }
  // Without type names, as a plain value tree.
  static std::optional<Kivra::Value> ToObject(std::string_view json);

  static void LogToJsonError(std::string_view what);
  static void LogToObjectError(std::string_view what);
};

}  // namespace ZorvFramework

template <class Base>
struct Kivra::Codec<ZorvFramework::Polymorphic<Base>> {
  using P = ZorvFramework::Polymorphic<Base>;
  static Value Write(const P& v, FieldContext& ctx) {
    if (!v.value) return Value();
    const Base& held = *v.value;
    if (typeid(held) == typeid(Base)) return Codec<Base>::Write(held, ctx);
    const auto* e = ZorvFramework::JsonTypes::ByType(typeid(held));
    if (!e) {
      ctx.Error("a derived class with no registered type name");
      return Value();
    }
    Value out = Value::Object();
    out["$type"] = e->name;
    Value fields = e->fields->Write(e->downcast(v.value.get()), ctx);
    for (auto& [k, m] : fields.Members()) out.Members().set(k, m);
    return out;
  }
  static bool Read(P& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull()) {
      v.value.reset();
      return true;
    }
    const Value* type = in.Find("$type");
    if (!type) {
      if constexpr (std::is_abstract_v<Base>) {
        ctx.Error("no \"$type\" for an abstract class");
        return false;
      } else {
        auto b = std::make_shared<Base>();
        if (!Codec<Base>::Read(*b, in, ctx)) return false;
        v.value = std::move(b);
        return true;
      }
    }
    const auto* e = ZorvFramework::JsonTypes::ByName(typeid(Base), type->AsString());
    if (!e) {
      ctx.Error("\"$type\" names no class registered for this member: \"" + type->AsString() + "\"");
      return false;
    }
    auto made = std::static_pointer_cast<Base>(e->make());
    if (!e->fields->Read(e->downcast(made.get()), in, ctx)) return false;
    v.value = std::move(made);
    return true;
  }
  static void Copy(P& dst, const P& src, FieldContext&) { dst.value = src.value; }
};
