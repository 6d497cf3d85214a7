#pragma once
// Field tables: one per record or component, declared beside its fields,
// drive JSON and XML reading and writing, cloning and template loading.
//
//   struct LevelSeed {
//     int32_t seed = 0;
//     Kivra::OrderedMap<int32_t, int32_t> groups;
//     KIVRA_FIELDS(LevelSeed, seed, groups)
//   };
//
// A derived class lists only its own fields: KIVRA_FIELDS_DERIVED(T, Base, ...).
// Members are written in table order; absent members keep their defaults.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Macros.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Value.h"

namespace Kivra {

// What a read, write or copy needs beyond the value itself.
struct FieldContext {
  std::string where;    // file (and path) named in errors
  bool strict = false;  // unknown members are errors, as in templates
  std::vector<std::string> errors;

  // Templates: a reference is a node path, resolved once the tree exists.
  std::function<void(const std::string& path, std::function<void(Object* node)> assign)> deferRef;
  // Writing references: the path of an object's node.
  std::function<std::string(const Object*)> pathOf;
  // Resolving a component reference: the components of a node.
  std::function<std::vector<Object*>(Object* node)> componentsOf;
  // Cloning: the copy of an object inside the cloned tree, or itself.
  std::function<Object*(Object*)> remap;
  // Templates: a named asset (sprite, clip...) that the field expects to be
  // of `type`; null when there is none.
  std::function<Own<Object>(const std::string& name, const std::type_info& type)> findAsset;

  void Error(std::string message);
  bool ok() const { return errors.empty(); }
};

template <class T, class Enable = void>
struct Codec;

class FieldTable {
 public:
  struct Field {
    std::string_view name;
    Value (*write)(const void* self, FieldContext& ctx);
    bool (*read)(void* self, const Value& in, FieldContext& ctx);
    void (*copy)(void* dst, const void* src, FieldContext& ctx);
    // The member itself and its type, for what writes it every frame (clips).
    void* (*address)(void* self) = nullptr;
    const std::type_info* type = nullptr;
    // Appends the member as compact JSON, the text its written value gives.
    void (*json)(const void* self, std::string& out, FieldContext& ctx) = nullptr;
  };

  FieldTable(const FieldTable* base, std::initializer_list<Field> fields);

  const Field* Find(std::string_view name) const;
  const FieldTable* Base() const { return base_; }
  // Base fields first.
  template <class F>
  void ForEach(F&& f) const {
    if (base_) base_->ForEach(f);
    for (auto& field : fields_) f(field);
  }

  Value Write(const void* self, FieldContext& ctx) const;
  // The same text as the compact JSON of Write's value, built without it:
  // stored records are written many times a second.
  void AppendJson(const void* self, std::string& out, FieldContext& ctx) const;
  // Reads the members of an object value; answers false on any error.
  bool Read(void* self, const Value& in, FieldContext& ctx) const;
  // Reads one member, as Read does each.
  bool ReadMember(void* self, std::string_view name, const Value& in, FieldContext& ctx) const;
  void Copy(void* dst, const void* src, FieldContext& ctx) const;

 private:
  const FieldTable* base_;
  std::vector<Field> fields_;
  // A name listed twice is written once, where it came first: such a table
  // writes through its value.
  bool repeatsNames_ = false;
};

template <class T>
concept Record = requires {
  { T::KivraFields() } -> std::same_as<const FieldTable&>;
};

namespace detail {
template <class>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};
}  // namespace detail

namespace detail {
template <class T>
concept AppendsJson = requires(const T& v, std::string& out, FieldContext& ctx) { Codec<T>::AppendJson(v, out, ctx); };
// A codec without its own JSON writer goes through its value.
template <class T>
void AppendJson(const T& v, std::string& out, FieldContext& ctx) {
  if constexpr (AppendsJson<T>)
    Codec<T>::AppendJson(v, out, ctx);
  else
    Json::Append(out, Codec<T>::Write(v, ctx));
}
}  // namespace detail

template <auto Member>
FieldTable::Field MakeField(std::string_view name) {
  using C = typename detail::MemberOf<decltype(Member)>::Class;
  using M = typename detail::MemberOf<decltype(Member)>::Type;
  return FieldTable::Field{
      name,
      [](const void* self, FieldContext& ctx) { return Codec<M>::Write(static_cast<const C*>(self)->*Member, ctx); },
      [](void* self, const Value& in, FieldContext& ctx) {
        return Codec<M>::Read(static_cast<C*>(self)->*Member, in, ctx);
      },
      [](void* dst, const void* src, FieldContext& ctx) {
        Codec<M>::Copy(static_cast<C*>(dst)->*Member, static_cast<const C*>(src)->*Member, ctx);
      },
      [](void* self) -> void* { return &(static_cast<C*>(self)->*Member); },
      &typeid(M),
      [](const void* self, std::string& out, FieldContext& ctx) {
        detail::AppendJson(static_cast<const C*>(self)->*Member, out, ctx);
      }};
}

// ---- codecs ---------------------------------------------------------------

template <class T>
struct CodecBase {
  static void Copy(T& dst, const T& src, FieldContext&) { dst = src; }
};

template <>
struct Codec<bool> : CodecBase<bool> {
  static Value Write(bool v, FieldContext&) { return Value(v); }
  static void AppendJson(bool v, std::string& out, FieldContext&) { out += v ? "true" : "false"; }
  static bool Read(bool& v, const Value& in, FieldContext& ctx);
};

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> : CodecBase<T> {
  static Value Write(T v, FieldContext&) { return Value(int64_t(v)); }
  static void AppendJson(T v, std::string& out, FieldContext&) { Json::AppendInt(out, int64_t(v)); }
  static bool Read(T& v, const Value& in, FieldContext& ctx) {
    if (!in.IsNumber()) {
      ctx.Error("expected a number");
      return false;
    }
    v = T(in.AsInt());
    return true;
  }
};

template <>
struct Codec<float> : CodecBase<float> {
  static Value Write(float v, FieldContext&) { return Value(v); }
  static void AppendJson(float v, std::string& out, FieldContext&) { Json::AppendReal(out, v, true); }
  static bool Read(float& v, const Value& in, FieldContext& ctx);
};
template <>
struct Codec<double> : CodecBase<double> {
  static Value Write(double v, FieldContext&) { return Value(v); }
  static void AppendJson(double v, std::string& out, FieldContext&) { Json::AppendReal(out, v, false); }
  static bool Read(double& v, const Value& in, FieldContext& ctx);
};

template <>
struct Codec<std::string> : CodecBase<std::string> {
  static Value Write(const std::string& v, FieldContext&) { return Value(v); }
  static void AppendJson(const std::string& v, std::string& out, FieldContext&) { Json::AppendString(out, v); }
  // Null reads as empty; use std::optional<std::string> where null matters.
  static bool Read(std::string& v, const Value& in, FieldContext& ctx);
};

// Enums are written as integers (the stored records' form); a named enum also
// reads its member names, as templates write them.
template <class E>
  requires std::is_enum_v<E>
struct Codec<E> : CodecBase<E> {
  static Value Write(E v, FieldContext&) { return Value(int64_t(v)); }
  static void AppendJson(E v, std::string& out, FieldContext&) { Json::AppendInt(out, int64_t(v)); }
  static bool Read(E& v, const Value& in, FieldContext& ctx) {
    if (in.IsNumber()) {
      v = E(in.AsInt());
      return true;
    }
    if constexpr (NamedEnum<E>) {
      if (in.IsString()) {
        if (auto e = EnumParse<E>(in.AsString())) {
          v = *e;
          return true;
        }
        ctx.Error("unknown name \"" + in.AsString() + "\"");
        return false;
      }
    }
    ctx.Error("expected an enum value");
    return false;
  }
};

template <class T>
struct Codec<std::optional<T>> {
  static Value Write(const std::optional<T>& v, FieldContext& ctx) { return v ? Codec<T>::Write(*v, ctx) : Value(); }
  static void AppendJson(const std::optional<T>& v, std::string& out, FieldContext& ctx) {
    if (v)
      detail::AppendJson(*v, out, ctx);
    else
      out += "null";
  }
  static bool Read(std::optional<T>& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull()) {
      v.reset();
      return true;
    }
    T t{};
    if (!Codec<T>::Read(t, in, ctx)) return false;
    v = std::move(t);
    return true;
  }
  static void Copy(std::optional<T>& dst, const std::optional<T>& src, FieldContext& ctx) {
    if (!src) {
      dst.reset();
      return;
    }
    dst.emplace();
    Codec<T>::Copy(*dst, *src, ctx);
  }
};

template <class T>
struct Codec<std::vector<T>> {
  static Value Write(const std::vector<T>& v, FieldContext& ctx) {
    Value out = Value::Array();
    for (auto& e : v) out.Push(Codec<T>::Write(e, ctx));
    return out;
  }
  static void AppendJson(const std::vector<T>& v, std::string& out, FieldContext& ctx) {
    out += '[';
    for (size_t i = 0; i < v.size(); ++i) {
      if (i > 0) out += ',';
      detail::AppendJson(v[i], out, ctx);
    }
    out += ']';
  }
  static bool Read(std::vector<T>& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull()) {
      v.clear();
      return true;
    }
    if (!in.IsArray()) {
      ctx.Error("expected an array");
      return false;
    }
    // Read in place: a reference is resolved later through the slot it was
    // read into, so that slot must be the element itself. Moving the vector
    // keeps its elements where they are.
    std::vector<T> out(in.Size());
    size_t i = 0;
    for (auto& e : in.Items())
      if (!Codec<T>::Read(out[i++], e, ctx)) return false;
    v = std::move(out);
    return true;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, FieldContext& ctx) {
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) Codec<T>::Copy(dst[i], src[i], ctx);
  }
};

namespace detail {
bool ParseIntKey(const std::string& text, int64_t& out);
}

// Maps are JSON objects; integer keys are written in decimal.
template <class K, class V>
struct Codec<OrderedMap<K, V>> {
  static std::string KeyText(const K& k) {
    if constexpr (std::is_integral_v<K> || std::is_enum_v<K>)
      return std::to_string(int64_t(k));
    else
      return k;
  }
  static Value Write(const OrderedMap<K, V>& m, FieldContext& ctx) {
    Value out = Value::Object();
    for (auto& [k, v] : m) out.Members().set(KeyText(k), Codec<V>::Write(v, ctx));
    return out;
  }
  static void AppendJson(const OrderedMap<K, V>& m, std::string& out, FieldContext& ctx) {
    out += '{';
    bool first = true;
    for (auto& [k, v] : m) {
      if (!std::exchange(first, false)) out += ',';
      if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        out += '"';
        Json::AppendInt(out, int64_t(k));
        out += '"';
      } else {
        Json::AppendString(out, k);
      }
      out += ':';
      detail::AppendJson(v, out, ctx);
    }
    out += '}';
  }
  static bool Read(OrderedMap<K, V>& m, const Value& in, FieldContext& ctx) {
    if (in.IsNull()) {
      m.clear();
      return true;
    }
    if (!in.IsObject()) {
      ctx.Error("expected an object");
      return false;
    }
    OrderedMap<K, V> out;
    for (auto& [key, e] : in.Members()) {
      K k{};
      if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        int64_t n = 0;
        if (!detail::ParseIntKey(key, n)) {
          ctx.Error("bad key \"" + key + "\"");
          return false;
        }
        k = K(n);
      } else {
        k = key;
      }
      V v{};
      if (!Codec<V>::Read(v, e, ctx)) return false;
      out.set(k, std::move(v));
    }
    m = std::move(out);
    return true;
  }
  static void Copy(OrderedMap<K, V>& dst, const OrderedMap<K, V>& src, FieldContext& ctx) {
    dst.clear();
    for (auto& [k, v] : src) {
      V copy{};
      Codec<V>::Copy(copy, v, ctx);
      dst.set(k, std::move(copy));
    }
  }
};

template <Record T>
struct Codec<T> {
  static Value Write(const T& v, FieldContext& ctx) { return T::KivraFields().Write(&v, ctx); }
  static void AppendJson(const T& v, std::string& out, FieldContext& ctx) { T::KivraFields().AppendJson(&v, out, ctx); }
  static bool Read(T& v, const Value& in, FieldContext& ctx) { return T::KivraFields().Read(&v, in, ctx); }
  static void Copy(T& dst, const T& src, FieldContext& ctx) { T::KivraFields().Copy(&dst, &src, ctx); }
};

// A shared record: null stays null; a clone shares nothing with its source.
template <Record T>
struct Codec<std::shared_ptr<T>> {
  static Value Write(const std::shared_ptr<T>& v, FieldContext& ctx) { return v ? Codec<T>::Write(*v, ctx) : Value(); }
  static void AppendJson(const std::shared_ptr<T>& v, std::string& out, FieldContext& ctx) {
    if (v)
      Codec<T>::AppendJson(*v, out, ctx);
    else
      out += "null";
  }
  static bool Read(std::shared_ptr<T>& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull()) {
      v.reset();
      return true;
    }
    auto t = std::make_shared<T>();
    if (!Codec<T>::Read(*t, in, ctx)) return false;
    v = std::move(t);
    return true;
  }
  static void Copy(std::shared_ptr<T>& dst, const std::shared_ptr<T>& src, FieldContext& ctx) {
    if (!src) {
      dst.reset();
      return;
    }
    dst = std::make_shared<T>();
    Codec<T>::Copy(*dst, *src, ctx);
  }
};

template <>
struct Codec<Vec2> : CodecBase<Vec2> {
  static Value Write(const Vec2& v, FieldContext&);
  static bool Read(Vec2& v, const Value& in, FieldContext& ctx);
};
template <>
struct Codec<Vec3> : CodecBase<Vec3> {
  static Value Write(const Vec3& v, FieldContext&);
  static bool Read(Vec3& v, const Value& in, FieldContext& ctx);
};
template <>
struct Codec<Vec4> : CodecBase<Vec4> {
  static Value Write(const Vec4& v, FieldContext&);
  static bool Read(Vec4& v, const Value& in, FieldContext& ctx);
};
// "#RRGGBBAA", "#RRGGBB" or [r, g, b, a] in 0..1.
template <>
struct Codec<Color> : CodecBase<Color> {
  static Value Write(const Color& v, FieldContext&);
  static bool Read(Color& v, const Value& in, FieldContext& ctx);
};
template <>
struct Codec<Rect> : CodecBase<Rect> {
  static Value Write(const Rect& v, FieldContext&);
  static bool Read(Rect& v, const Value& in, FieldContext& ctx);
};

// A reference to a node or a component: in a template, the node's path from the
// template's root ("" or "." for the root itself, "Content/+Close"). A clone
// points inside the copy when the target was inside the original.
template <class T>
struct Codec<Ref<T>> {
  static Value Write(const Ref<T>& v, FieldContext& ctx) {
    if (!v || !ctx.pathOf) return Value();
    return Value(ctx.pathOf(v.Get()));
  }
  static bool Read(Ref<T>& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull()) {
      v.Reset();
      return true;
    }
    if (!in.IsString() || !ctx.deferRef) {
      ctx.Error("expected a node path");
      return false;
    }
    auto* slot = &v;
    auto* c = &ctx;
    ctx.deferRef(in.AsString(), [slot, c, path = in.AsString()](Object* node) {
      if (!node) {
        c->Error("no node at \"" + path + "\"");
        return;
      }
      if (auto* t = dynamic_cast<T*>(node)) {
        *slot = Ref<T>(t);
        return;
      }
      if (c->componentsOf)
        for (Object* comp : c->componentsOf(node))
          if (auto* t = dynamic_cast<T*>(comp)) {
            *slot = Ref<T>(t);
            return;
          }
      c->Error("node \"" + path + "\" has no such component");
    });
    return true;
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, FieldContext& ctx) {
    T* target = src.Get();
    if (target && ctx.remap) target = dynamic_cast<T*>(ctx.remap(target));
    dst = Ref<T>(target);
  }
};

// ---- records --------------------------------------------------------------

template <Record T>
Value ToValue(const T& record) {
  FieldContext ctx;
  return Codec<T>::Write(record, ctx);
}

// Reads over the record's current values; answers false and the first error.
template <Record T>
bool FromValue(T& record, const Value& in, std::string* error = nullptr) {
  FieldContext ctx;
  bool ok = Codec<T>::Read(record, in, ctx) && ctx.ok();
  if (!ok && error) *error = ctx.errors.empty() ? "invalid value" : ctx.errors.front();
  return ok;
}

template <Record T>
std::string ToJson(const T& record, bool pretty = false) {
  if (pretty) return Json::Write(ToValue(record), pretty);
  FieldContext ctx;
  std::string out;
  Codec<T>::AppendJson(record, out, ctx);
  return out;
}

template <Record T>
bool FromJson(T& record, std::string_view text, std::string* error = nullptr) {
  auto v = Json::Parse(text, error);
  if (!v) return false;
  return FromValue(record, *v, error);
}

template <Record T>
void CopyFields(T& dst, const T& src) {
  FieldContext ctx;
  Codec<T>::Copy(dst, src, ctx);
}

}  // namespace Kivra

#define KIVRA_FIELD_(T, m) ::Kivra::MakeField<&T::m>(#m),
#define KIVRA_FIELDS(T, ...)                                                                         \
  static const ::Kivra::FieldTable& KivraFields() {                                                  \
    static const ::Kivra::FieldTable table(nullptr, {KIVRA_FOR_EACH(KIVRA_FIELD_, T, __VA_ARGS__)}); \
    return table;                                                                                    \
  }
#define KIVRA_FIELDS_DERIVED(T, Base, ...)                                                                        \
  static const ::Kivra::FieldTable& KivraFields() {                                                               \
    static const ::Kivra::FieldTable table(&Base::KivraFields(), {KIVRA_FOR_EACH(KIVRA_FIELD_, T, __VA_ARGS__)}); \
    return table;                                                                                                 \
  }
// A field whose stored name differs from its member's.
#define KIVRA_FIELD_AS(T, member, name) ::Kivra::MakeField<&T::member>(name)
