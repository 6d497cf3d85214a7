#include "Engine/UI/Graphics/AssetFields.h"

#include "Engine/UI/UISystem.h"

namespace Kivra {

UIAssetLookup& UIAssets() {
  if (auto* ui = UISystem::TryGet()) return ui->assets;
  static UIAssetLookup none;
  return none;
}

namespace {
constexpr std::string_view kKinds[] = {"Default", "Grey", "Transition", "MotionBlur"};

template <class T, class F>
bool ReadNamed(T& v, const Value& in, FieldContext& ctx, F& lookup, const char* what) {
  if (in.IsNull() || (in.IsString() && in.AsString().empty())) {
    v = T{};
    return true;
  }
  if (!in.IsString()) {
    ctx.Error(std::string("expected the name of a ") + what);
    return false;
  }
  T found = lookup ? lookup(in.AsString()) : T{};
  if (!found) {
    ctx.Error(std::string("no ") + what + " named \"" + in.AsString() + "\"");
    return false;
  }
  v = std::move(found);
  return true;
}
}  // namespace

Value Codec<Sprite>::Write(const Sprite& v, FieldContext&) { return v ? Value(v.name) : Value(); }
bool Codec<Sprite>::Read(Sprite& v, const Value& in, FieldContext& ctx) {
  return ReadNamed(v, in, ctx, UIAssets().sprite, "sprite");
}

Value Codec<Own<Texture>>::Write(const Own<Texture>& v, FieldContext&) { return v ? Value(v->name()) : Value(); }
bool Codec<Own<Texture>>::Read(Own<Texture>& v, const Value& in, FieldContext& ctx) {
  return ReadNamed(v, in, ctx, UIAssets().texture, "texture");
}

Value Codec<Material>::Write(const Material& v, FieldContext& ctx) {
  const std::string_view kind = kKinds[size_t(v.kind)];
  if (v.params == Vec4(0)) return Value(kind);
  Value out = Value::Object();
  out["kind"] = Value(kind);
  out["params"] = Codec<Vec4>::Write(v.params, ctx);
  return out;
}

bool Codec<Material>::Read(Material& v, const Value& in, FieldContext& ctx) {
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
