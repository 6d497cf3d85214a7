/*
 * Converts sprite, texture and material fields to and from template values. Sprites and textures
 * are written as names and read back through one shared lookup, which reports a wrong value type
 * or a missing asset itself. Each reader returns false only after an error, and an empty value
 * clears the field and counts as success.
 */
#include "Engine/UI/Graphics/AssetFields.h"

#include <typeinfo>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"

namespace Kivra {

namespace {
// Indexed by Material::Kind in both directions, so the order must match that enum; a new kind
// needs its name here, or Write reads past the end.
constexpr std::string_view kKinds[] = {"Default", "Grey", "Transition", "MotionBlur"};

// The named asset, as the field expects it; an error naming it when absent.
Own<Object> Find(const Value& in, FieldContext& ctx, const std::type_info& type, const char* what) {
  if (!in.IsString()) {
    ctx.Error(std::string("expected the name of a ") + what);
    return {};
  }
  // A lookup supplied by the context replaces the engine's own; the two are not combined.
  Own<Object> found = ctx.findAsset ? ctx.findAsset(in.AsString(), type) : FindAssetForField(in.AsString(), type);
  if (!found) ctx.Error(std::string("no ") + what + " named \"" + in.AsString() + "\"");
  return found;
}
bool Empty(const Value& in) { return in.IsNull() || (in.IsString() && in.AsString().empty()); }
}  // namespace

Value Codec<Sprite>::Write(const Sprite& v, FieldContext&) { return v ? Value(v.name) : Value(); }
bool Codec<Sprite>::Read(Sprite& v, const Value& in, FieldContext& ctx) {
  if (Empty(in)) {
    v = Sprite{};
    return true;
  }
  Own<Object> found = Find(in, ctx, typeid(Sprite), "sprite");
  if (auto* s = dynamic_cast<SpriteAsset*>(found.Get())) {
    v = s->sprite();
    return true;
  }
  // A plain texture also serves as a sprite, wrapped under the name it was asked for.
  if (auto* t = dynamic_cast<Texture*>(found.Get())) {
    v = Sprite::Of(Own<Texture>(t), in.AsString());
    return true;
  }
  // Find has already reported a missing asset, so only one of the wrong type is reported here.
  if (found) ctx.Error("\"" + in.AsString() + "\" is not a sprite");
  return false;
}

Value Codec<Own<Texture>>::Write(const Own<Texture>& v, FieldContext&) { return v ? Value(v->name()) : Value(); }
bool Codec<Own<Texture>>::Read(Own<Texture>& v, const Value& in, FieldContext& ctx) {
  if (Empty(in)) {
    v.Reset();
    return true;
  }
  Own<Object> found = Find(in, ctx, typeid(Texture), "texture");
  if (auto* t = dynamic_cast<Texture*>(found.Get())) {
    v = Own<Texture>(t);
    return true;
  }
  if (found) ctx.Error("\"" + in.AsString() + "\" is not a texture");
  return false;
}

Value Codec<Material>::Write(const Material& v, FieldContext& ctx) {
  const std::string_view kind = kKinds[size_t(v.kind)];
  // All-zero parameters are left out, giving the short form "Grey"; Read restores them from a
  // fresh Material.
  if (v.params == Vec4(0)) return Value(kind);
  Value out = Value::Object();
  out["kind"] = Value(kind);
  out["params"] = Codec<Vec4>::Write(v.params, ctx);
  return out;
}

bool Codec<Material>::Read(Material& v, const Value& in, FieldContext& ctx) {
  // The short form is itself the kind. An object without "kind" gives null here and is refused
  // below.
  const Value* kind = in.IsObject() ? in.Find("kind") : &in;
  if (in.IsNull()) {
    v = Material{};
    return true;
  }
  if (!kind || !kind->IsString()) {
    ctx.Error("expected a material kind");
    return false;
  }
  for (size_t i = 0; i < std::size(kKinds); ++i)
    if (kKinds[i] == kind->AsString()) {
      // Reset first, so parameters from the earlier value don't survive when the input names none.
      v = Material{};
      v.kind = Material::Kind(i);
      if (const Value* p = in.IsObject() ? in.Find("params") : nullptr)
        if (!Codec<Vec4>::Read(v.params, *p, ctx)) return false;
      return true;
    }
  ctx.Error("unknown material \"" + kind->AsString() + "\"");
  return false;
}

}  // namespace Kivra
