#pragma once
// A readable tree of values: what JSON, XML, templates and field tables speak.
// JSON text is parsed and written in Value.cpp only, so no header pays for it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Engine/Core/OrderedMap.h"

namespace Kivra {

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, Double, String, Array, Object };
  using ArrayType = std::vector<Value>;
  using ObjectType = OrderedMap<std::string, Value>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : kind_(Kind::Bool), v_(b) {}
  Value(int v) : kind_(Kind::Int), v_(int64_t(v)) {}
  Value(int64_t v) : kind_(Kind::Int), v_(v) {}
  Value(uint32_t v) : kind_(Kind::Int), v_(int64_t(v)) {}
  Value(uint64_t v) : kind_(Kind::Int), v_(int64_t(v)) {}
  // A float32 prints in its own shortest form (1.1, not 1.100000023841858).
  Value(float v) : kind_(Kind::Float), v_(double(v)) {}
  Value(double v) : kind_(Kind::Double), v_(v) {}
  Value(std::string s) : kind_(Kind::String), v_(std::move(s)) {}
  Value(std::string_view s) : Value(std::string(s)) {}
  Value(const char* s) : Value(std::string(s)) {}
  static Value Array() {
    Value v;
    v.kind_ = Kind::Array;
    v.v_ = ArrayType{};
    return v;
  }
  static Value Object() {
    Value v;
    v.kind_ = Kind::Object;
    v.v_ = ObjectType{};
    return v;
  }

  Kind kind() const noexcept { return kind_; }
  bool IsNull() const noexcept { return kind_ == Kind::Null; }
  bool IsBool() const noexcept { return kind_ == Kind::Bool; }
  bool IsNumber() const noexcept { return kind_ == Kind::Int || kind_ == Kind::Float || kind_ == Kind::Double; }
  bool IsInt() const noexcept { return kind_ == Kind::Int; }
  bool IsString() const noexcept { return kind_ == Kind::String; }
  bool IsArray() const noexcept { return kind_ == Kind::Array; }
  bool IsObject() const noexcept { return kind_ == Kind::Object; }

  bool AsBool(bool fallback = false) const;
  int64_t AsInt(int64_t fallback = 0) const;
  double AsDouble(double fallback = 0) const;
  // The text of a string; empty for any other kind.
  const std::string& AsString() const;

  // Arrays.
  ArrayType& Items();
  const ArrayType& Items() const;
  void Push(Value v) { Items().push_back(std::move(v)); }
  size_t Size() const;
  const Value& operator[](size_t i) const { return Items().at(i); }

  // Objects.
  ObjectType& Members();
  const ObjectType& Members() const;
  // The member, or null when absent (or this is not an object).
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  // The member, added as null when absent; turns a null value into an object.
  Value& operator[](std::string_view key);
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }

  friend bool operator==(const Value& a, const Value& b);

 private:
  Kind kind_ = Kind::Null;
  std::variant<std::monostate, bool, int64_t, double, std::string, ArrayType, ObjectType> v_;
};

namespace Json {
// Parses JSON text; on failure answers nullopt and, when asked, why.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);
// Writes compact JSON, or indented by two spaces.
std::string Write(const Value& value, bool pretty = false);
// Appends a string as a JSON string, quoted and escaped.
void AppendString(std::string& out, std::string_view s);
// The compact pieces Write is made of, for writers that hold no Value.
void Append(std::string& out, const Value& value);
void AppendInt(std::string& out, int64_t v);
// A float32 in its own shortest form; a whole number keeps ".0"; not finite is null.
void AppendReal(std::string& out, double v, bool float32);
}  // namespace Json

}  // namespace Kivra
