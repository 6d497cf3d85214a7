/*
 * Implements the value tree's conversions and lookups, and its passage to and from JSON text.
 * Reading goes from text through the library's own tree to Value by way of FromNj; writing skips
 * that tree, as WriteValue recurses over the Value and appends to one string. Const accessors
 * answer a fallback or a shared empty object when the kind doesn't match, while the mutable Items
 * and Members change the kind instead.
 */
#include "Engine/Core/Value.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

namespace Kivra {

namespace {
// The const accessors return references, so a value of another kind needs something of static
// lifetime to refer to.
const std::string kEmpty;
const Value::ArrayType kNoItems;
const Value::ObjectType kNoMembers;
}  // namespace

bool Value::AsBool(bool fallback) const {
  if (kind_ == Kind::Bool) return std::get<bool>(v_);
  return fallback;
}

int64_t Value::AsInt(int64_t fallback) const {
  if (kind_ == Kind::Int) return std::get<int64_t>(v_);
  if (kind_ == Kind::Float || kind_ == Kind::Double) {
    double d = std::get<double>(v_);
    // Casting a double outside the int64 range is undefined, so the bounds sit just inside 2^63
    // (about 9.22e18). What passes is cut toward zero: -2.7 gives -2.
    if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18) return fallback;
    return int64_t(d);
  }
  return fallback;
}

double Value::AsDouble(double fallback) const {
  if (kind_ == Kind::Int) return double(std::get<int64_t>(v_));
  if (kind_ == Kind::Float || kind_ == Kind::Double) return std::get<double>(v_);
  return fallback;
}

const std::string& Value::AsString() const { return kind_ == Kind::String ? std::get<std::string>(v_) : kEmpty; }

Value::ArrayType& Value::Items() {
  // Any other kind is discarded here, not only null: Push on a string value leaves an array
  // holding just the new item.
  if (kind_ != Kind::Array) *this = Array();
  return std::get<ArrayType>(v_);
}
const Value::ArrayType& Value::Items() const { return kind_ == Kind::Array ? std::get<ArrayType>(v_) : kNoItems; }

size_t Value::Size() const {
  if (kind_ == Kind::Array) return std::get<ArrayType>(v_).size();
  if (kind_ == Kind::Object) return std::get<ObjectType>(v_).size();
  return 0;
}

Value::ObjectType& Value::Members() {
  if (kind_ != Kind::Object) *this = Object();
  return std::get<ObjectType>(v_);
}
const Value::ObjectType& Value::Members() const {
  return kind_ == Kind::Object ? std::get<ObjectType>(v_) : kNoMembers;
}

const Value* Value::Find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  for (auto& [k, v] : std::get<ObjectType>(v_))
    if (k == key) return &v;
  return nullptr;
}
Value* Value::Find(std::string_view key) {
  if (kind_ != Kind::Object) return nullptr;
  for (auto& [k, v] : std::get<ObjectType>(v_))
    if (k == key) return &v;
  return nullptr;
}

// A value that isn't an object loses its content through Members. The reference holds only until
// another member is added or erased, since members live in a vector.
Value& Value::operator[](std::string_view key) { return Members()[std::string(key)]; }

bool operator==(const Value& a, const Value& b) {
  if (a.IsNumber() && b.IsNumber()) {
    // Two integers compare exactly; a mixed pair goes through double, so 1 equals 1.0. A float and
    // a double compare by their stored doubles, so 1.1f and 1.1 differ.
    if (a.IsInt() && b.IsInt()) return a.AsInt() == b.AsInt();
    return a.AsDouble() == b.AsDouble();
  }
  // Arrays and objects compare their elements through this same operator, and objects must also
  // agree in member order.
  return a.kind_ == b.kind_ && a.v_ == b.v_;
}

namespace Json {
namespace {
using nj = nlohmann::ordered_json;

Value FromNj(const nj& j) {
  switch (j.type()) {
    case nj::value_t::null:
      return Value();
    case nj::value_t::boolean:
      return Value(j.get<bool>());
    case nj::value_t::number_integer:
      return Value(j.get<int64_t>());
    case nj::value_t::number_unsigned:
      // The library reports a parsed non-negative integer as unsigned, so 5 arrives here and -5 in
      // the case above; both become Kind::Int.
      return Value(j.get<uint64_t>());
    case nj::value_t::number_float:
      return Value(j.get<double>());
    case nj::value_t::string:
      return Value(j.get<std::string>());
    case nj::value_t::array: {
      Value v = Value::Array();
      for (auto& e : j) v.Push(FromNj(e));
      return v;
    }
    case nj::value_t::object: {
      Value v = Value::Object();
      for (auto it = j.begin(); it != j.end(); ++it) v.Members().set(it.key(), FromNj(it.value()));
      return v;
    }
    // The library's remaining kinds, binary and discarded, become null.
    default:
      return Value();
  }
}

void Indent(std::string& out, int depth) {
  out += '\n';
  out.append(size_t(depth) * 2, ' ');
}

// `depth` is the level of the value itself: its children are indented one level deeper and its
// closing bracket returns to `depth`. Pretty output of {"a":[1]} puts "a" at two spaces, 1 at four
// and the ] back at two.
void WriteValue(std::string& out, const Value& v, bool pretty, int depth) {
  switch (v.kind()) {
    case Value::Kind::Null:
      out += "null";
      break;
    case Value::Kind::Bool:
      out += v.AsBool() ? "true" : "false";
      break;
    case Value::Kind::Int:
      AppendInt(out, v.AsInt());
      break;
    case Value::Kind::Float:
    case Value::Kind::Double:
      AppendReal(out, v.AsDouble(), v.kind() == Value::Kind::Float);
      break;
    case Value::Kind::String:
      AppendString(out, v.AsString());
      break;
    case Value::Kind::Array: {
      out += '[';
      bool first = true;
      for (auto& e : v.Items()) {
        if (!first) out += ',';
        first = false;
        if (pretty) Indent(out, depth + 1);
        WriteValue(out, e, pretty, depth + 1);
      }
      // An empty array gets no line break and stays [] even when pretty.
      if (pretty && !v.Items().empty()) Indent(out, depth);
      out += ']';
      break;
    }
    case Value::Kind::Object: {
      out += '{';
      bool first = true;
      for (auto& [k, e] : v.Members()) {
        if (!first) out += ',';
        first = false;
        if (pretty) Indent(out, depth + 1);
        AppendString(out, k);
        out += pretty ? ": " : ":";
        WriteValue(out, e, pretty, depth + 1);
      }
      if (pretty && !v.Members().empty()) Indent(out, depth);
      out += '}';
      break;
    }
  }
}
}  // namespace

void Append(std::string& out, const Value& value) { WriteValue(out, value, false, 0); }

void AppendInt(std::string& out, int64_t v) {
  // The longest int64, -9223372036854775808, takes 20 characters, so the conversion can't run out
  // of room.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  out.append(buffer, end);
}

void AppendReal(std::string& out, double v, bool float32) {
  // JSON has no NaN or infinity, so such a number reads back as null.
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  // The search for a point or exponent below must start at this number, as `out` may already hold
  // earlier ones. For example, 3 is formatted as "3" and gets ".0", without which Parse would make
  // it an integer; 1e+20 already has its exponent.
  const size_t at = out.size();
  if (float32)
    fmt::format_to(std::back_inserter(out), "{}", float(v));
  else
    fmt::format_to(std::back_inserter(out), "{}", v);
  // A whole number stays a floating one when read back.
  if (out.find_first_of(".eE", at) == std::string::npos) out += ".0";
}

void AppendString(std::string& out, std::string_view s) {
  // Printable ASCII without quote or backslash stands as it is; anything else
  // (escapes, UTF-8 to check) goes through the library.
  const bool plain =
      std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
  if (!plain) {
    // Dumps without indentation and leaves valid UTF-8 unescaped. Invalid bytes become the
    // replacement character; the library's default would throw.
    out += nj(std::string(s)).dump(-1, ' ', false, nj::error_handler_t::replace);
    return;
  }
  out += '"';
  out += s;
  out += '"';
}

std::optional<Value> Parse(std::string_view text, std::string* error) {
  // The library reports bad syntax by throwing, which is turned into nullopt here. On success
  // `error` is left untouched.
  try {
    return FromNj(nj::parse(text));
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Write(const Value& value, bool pretty) {
  std::string out;
  WriteValue(out, value, pretty, 0);
  return out;
}
}  // namespace Json

}  // namespace Kivra
