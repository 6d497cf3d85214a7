#pragma once
// What images draw: a texture, or a region of one (a sprite of an atlas),
// with the borders that slicing keeps and the pixels per canvas unit. The
// texture is the renderer's object; the UI only batches by it. Templates name
// sprites and materials; the asset loader installs the resolvers that find them.
#include <functional>
#include <string>
#include <string_view>

#include "Engine/Core/Fields.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/Object.h"

namespace Kivra {

class Sprite : public Object {
 public:
  std::string name;
  Own<Object> texture;  // null draws plain white
  Vec2 textureSize{1, 1};
  Rect rect{0, 0, 1, 1};  // the region in texture pixels, origin bottom-left
  Vec4 border{0};         // left, bottom, right, top, in pixels
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  // The region in 0..1 texture coordinates.
  Rect uv() const;
  // A sprite over a whole texture.
  static Own<Sprite> Whole(std::string name, Own<Object> texture, Vec2 size);

  using Resolver = std::function<Own<Sprite>(std::string_view name)>;
  static Resolver& resolver();
};

// A look the renderer knows by name ("UI/Grey", a transition, motion blur), with
// the numbers it takes.
class Material : public Object {
 public:
  std::string name;
  OrderedMap<std::string, float> floats;
  OrderedMap<std::string, Vec4> vectors;
  Own<Object> texture;

  using Resolver = std::function<Own<Material>(std::string_view name)>;
  static Resolver& resolver();
};

namespace detail {
template <class T>
struct NamedAssetCodec {
  static Value Write(const Own<T>& v, FieldContext&) { return v ? Value(v->name) : Value(); }
  static bool Read(Own<T>& v, const Value& in, FieldContext& ctx) {
    if (in.IsNull() || (in.IsString() && in.AsString().empty())) {
      v.Reset();
      return true;
    }
    if (!in.IsString()) {
      ctx.Error("expected a name");
      return false;
    }
    auto& resolve = T::resolver();
    Own<T> found = resolve ? resolve(in.AsString()) : Own<T>();
    if (!found) {
      ctx.Error("no asset named \"" + in.AsString() + "\"");
      return false;
    }
    v = std::move(found);
    return true;
  }
  static void Copy(Own<T>& dst, const Own<T>& src, FieldContext&) { dst = src; }
};
}  // namespace detail

template <>
struct Codec<Own<Sprite>> : detail::NamedAssetCodec<Sprite> {};
template <>
struct Codec<Own<Material>> : detail::NamedAssetCodec<Material> {};

}  // namespace Kivra
