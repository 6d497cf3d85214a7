/*
 * Drives reading, writing and copying of records through tables of per-field functions, and
 * supplies the codecs for simple values, vectors, colours and rectangles. A table sees a record
 * only as an untyped pointer, so that pointer must address the very type the table was built for.
 * Writing and copying walk the base table's fields before the table's own, while reading follows
 * the order of the input and looks each name up. Failures are collected in the shared
 * FieldContext, whose path grows and shrinks as reads nest.
 */
#include "Engine/Core/Fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace Kivra {

void FieldContext::Error(std::string message) {
  errors.push_back(where.empty() ? std::move(message) : where + ": " + message);
}

// Searches the table's own fields before its base's, so a derived field hides a base field of the
// same name when reading.
const FieldTable::Field* FieldTable::Find(std::string_view name) const {
  for (auto& f : fields_)
    if (f.name == name) return &f;
  return base_ ? base_->Find(name) : nullptr;
}

FieldTable::FieldTable(const FieldTable* base, std::initializer_list<Field> fields) : base_(base), fields_(fields) {
  // Sorting puts equal names side by side, so one pass over neighbours finds a repeat, including
  // one between a base field and a derived one.
  std::vector<std::string_view> names;
  ForEach([&](const Field& f) { names.push_back(f.name); });
  std::sort(names.begin(), names.end());
  repeatsNames_ = std::adjacent_find(names.begin(), names.end()) != names.end();
}

Value FieldTable::Write(const void* self, FieldContext& ctx) const {
  Value out = Value::Object();
  ForEach([&](const Field& f) { out.Members().set(std::string(f.name), f.write(self, ctx)); });
  return out;
}

void FieldTable::AppendJson(const void* self, std::string& out, FieldContext& ctx) const {
  // Streaming would emit a repeated key twice, so such a table builds the whole value first.
  if (repeatsNames_) {
    Json::Append(out, Write(self, ctx));
    return;
  }
  out += '{';
  bool first = true;
  ForEach([&](const Field& f) {
    if (!std::exchange(first, false)) out += ',';
    Json::AppendString(out, f.name);
    out += ':';
    f.json(self, out, ctx);
  });
  out += '}';
}

bool FieldTable::Read(void* self, const Value& in, FieldContext& ctx) const {
  if (!in.IsObject()) {
    ctx.Error("expected an object");
    return false;
  }
  bool ok = true;
  // ReadMember stands left of && so that it runs even after an earlier failure; one read thus
  // reports every bad member.
  for (auto& [name, v] : in.Members()) ok = ReadMember(self, name, v, ctx) && ok;
  return ok;
}

bool FieldTable::ReadMember(void* self, std::string_view name, const Value& in, FieldContext& ctx) const {
  const Field* f = Find(name);
  if (!f) {
    if (!ctx.strict) return true;
    ctx.Error(fmt::format("unknown field \"{}\"", name));
    return false;
  }
  // The path is restored by cutting it to its old length: "level" becomes "level.seed" for the
  // read, then is cut back to 5 characters.
  const size_t outer = ctx.where.size();
  if (outer > 0) ctx.where += '.';
  ctx.where += name;
  const bool ok = f->read(self, in, ctx);
  ctx.where.resize(outer);
  return ok;
}

void FieldTable::Copy(void* dst, const void* src, FieldContext& ctx) const {
  ForEach([&](const Field& f) { f.copy(dst, src, ctx); });
}

bool Codec<bool>::Read(bool& v, const Value& in, FieldContext& ctx) {
  if (in.IsBool()) {
    v = in.AsBool();
    return true;
  }
  if (in.IsInt()) {  // 0 and 1 as some writers store them
    // Any non-zero integer reads as true, so 2 does too.
    v = in.AsInt() != 0;
    return true;
  }
  ctx.Error("expected true or false");
  return false;
}

bool Codec<float>::Read(float& v, const Value& in, FieldContext& ctx) {
  if (!in.IsNumber()) {
    ctx.Error("expected a number");
    return false;
  }
  v = float(in.AsDouble());
  return true;
}

bool Codec<double>::Read(double& v, const Value& in, FieldContext& ctx) {
  if (!in.IsNumber()) {
    ctx.Error("expected a number");
    return false;
  }
  v = in.AsDouble();
  return true;
}

bool Codec<std::string>::Read(std::string& v, const Value& in, FieldContext& ctx) {
  if (in.IsNull()) {
    v.clear();
    return true;
  }
  if (!in.IsString()) {
    ctx.Error("expected a text");
    return false;
  }
  v = in.AsString();
  return true;
}

namespace {
template <int N, class V>
Value WriteVec(const V& v) {
  Value out = Value::Array();
  for (int i = 0; i < N; ++i) out.Push(Value(v[i]));
  return out;
}
template <int N, class V>
bool ReadVec(V& v, const Value& in, FieldContext& ctx) {
  // The length must match exactly; a missing component is not filled in, nor an extra one ignored.
  if (!in.IsArray() || in.Size() != size_t(N)) {
    ctx.Error(fmt::format("expected {} numbers", N));
    return false;
  }
  for (int i = 0; i < N; ++i) {
    if (!in[i].IsNumber()) {
      ctx.Error("expected a number");
      return false;
    }
    v[i] = float(in[i].AsDouble());
  }
  return true;
}
}  // namespace

Value Codec<Vec2>::Write(const Vec2& v, FieldContext&) { return WriteVec<2>(v); }
bool Codec<Vec2>::Read(Vec2& v, const Value& in, FieldContext& ctx) { return ReadVec<2>(v, in, ctx); }
Value Codec<Vec3>::Write(const Vec3& v, FieldContext&) { return WriteVec<3>(v); }
bool Codec<Vec3>::Read(Vec3& v, const Value& in, FieldContext& ctx) { return ReadVec<3>(v, in, ctx); }
Value Codec<Vec4>::Write(const Vec4& v, FieldContext&) { return WriteVec<4>(v); }
bool Codec<Vec4>::Read(Vec4& v, const Value& in, FieldContext& ctx) { return ReadVec<4>(v, in, ctx); }

Value Codec<Color>::Write(const Color& c, FieldContext&) {
  uint32_t p = c.ToRgba8();
  // Red sits in the lowest byte, so 0xFF0080FF is written as "#FF8000FF".
  return Value(fmt::format("#{:02X}{:02X}{:02X}{:02X}", p & 255, (p >> 8) & 255, (p >> 16) & 255, p >> 24));
}

bool Codec<Color>::Read(Color& c, const Value& in, FieldContext& ctx) {
  if (in.IsString()) {
    if (auto parsed = Color::FromHex(in.AsString())) {
      c = *parsed;
      return true;
    }
    ctx.Error("bad colour \"" + in.AsString() + "\"");
    return false;
  }
  // The array is read into a local, so a bad element leaves the colour as it was.
  Vec4 v;
  if (!ReadVec<4>(v, in, ctx)) return false;
  c = Color(v.x, v.y, v.z, v.w);
  return true;
}

Value Codec<Rect>::Write(const Rect& r, FieldContext&) {
  Value out = Value::Array();
  for (float f : {r.x, r.y, r.width, r.height}) out.Push(Value(f));
  return out;
}

bool Codec<Rect>::Read(Rect& r, const Value& in, FieldContext& ctx) {
  Vec4 v;
  if (!ReadVec<4>(v, in, ctx)) return false;
  r = Rect{v.x, v.y, v.z, v.w};
  return true;
}

bool detail::ParseIntKey(const std::string& text, int64_t& out) {
  // The number must take up the whole text: "-12" passes, while "12a", an empty text or a value
  // beyond 64 bits is refused.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace Kivra
