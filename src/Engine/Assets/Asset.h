#pragma once
// What content becomes at run time. Every asset is a reference-counted Object
// known by its name; names are one flat, case-insensitive space over all kinds.
// An asset lives while something owns it, whatever loaded it: a sprite taken
// from a bundle outlives the bundle, and an instance outlives its template.
//
// Pictures and sounds are the renderer's and the audio module's own objects
// (Texture, SpriteAtlas, AudioClip); the kinds below that derive from Asset
// are this module's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

namespace Kivra {

enum class AssetKind : uint8_t {
  Template = 1,
  Texture = 2,
  Sprite = 3,
  Atlas = 4,
  Text = 5,
  Binary = 6,
  Audio = 7,
  Clip = 8,
  Bundle = 9,
};
KIVRA_ENUM_NAMES(AssetKind, Template, Texture, Sprite, Atlas, Text, Binary, Audio, Clip, Bundle)

class Asset : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  virtual AssetKind kind() const = 0;
  template <class T>
  bool Is() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }

 private:
  std::string name_;
};

// Lower-case ASCII: the key of the flat name space.
std::string AssetKey(std::string_view name);

// An asset seen as T, or null.
template <class T>
Own<T> AssetCast(const Own<Object>& object) {
  return Own<T>(dynamic_cast<T*>(object.Get()));
}

// The kind of a loaded object (Texture, SpriteAtlas, AudioClip or an Asset).
std::optional<AssetKind> AssetKindOf(const Object* object);

// A field that holds an asset names it in a template; a clone shares it.
template <class T>
  requires std::is_base_of_v<Asset, T>
struct Codec<Own<T>> {
  static Value Write(const Own<T>& v, FieldContext&) { return v ? Value(v->name()) : Value(); }
  static bool Read(Own<T>& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull() || (in.IsString() && in.AsString().empty())) {
      v.Reset();
      return true;
    }
    if (!in.IsString()) {
      ctx.Error("expected an asset name");
      return false;
    }
    Own<Object> found = ctx.findAsset ? ctx.findAsset(in.AsString(), typeid(T)) : Own<Object>();
    Own<T> t = AssetCast<T>(found);
    if (!t) {
      ctx.Error(found ? "\"" + in.AsString() + "\" is not of the kind this field holds"
                      : "no asset \"" + in.AsString() + "\"");
      return false;
    }
    v = std::move(t);
    return true;
  }
  static void Copy(Own<T>& dst, const Own<T>& src, FieldContext&) { dst = src; }
};

}  // namespace Kivra
