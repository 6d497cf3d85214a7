#pragma once
// How templates name the pictures and looks a graphic draws with: a sprite or
// a texture by asset name, found through the template's asset lookup (the
// engine's assets by default); a material by kind ("Grey") or as
// {"kind": "Transition", "params": [..]}.
#include "Engine/Core/Fields.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Render/Texture.h"

namespace Kivra {

template <>
struct Codec<Sprite> {
  static Value Write(const Sprite& v, FieldContext&);
  static bool Read(Sprite& v, const Value& in, FieldContext& ctx);
  static void Copy(Sprite& dst, const Sprite& src, FieldContext&) { dst = src; }
};
template <>
struct Codec<Own<Texture>> {
  static Value Write(const Own<Texture>& v, FieldContext&);
  static bool Read(Own<Texture>& v, const Value& in, FieldContext& ctx);
  static void Copy(Own<Texture>& dst, const Own<Texture>& src, FieldContext&) { dst = src; }
};
template <>
struct Codec<Material> {
  static Value Write(const Material& v, FieldContext&);
  static bool Read(Material& v, const Value& in, FieldContext& ctx);
  static void Copy(Material& dst, const Material& src, FieldContext&) { dst = src; }
};

}  // namespace Kivra
