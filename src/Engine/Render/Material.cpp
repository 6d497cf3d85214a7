/*
 * Ties shader and property names to the fixed material kinds; a name foreign to the material's
 * kind changes nothing.
 */
#include "Engine/Render/Material.h"

namespace Kivra {

std::optional<Material> Material::FromShader(std::string_view shader) {
  if (shader == "Hidden/SeparableGaussianBlur") return SeparableBlur(1, {1, 0});
  return std::nullopt;
}

bool Material::SetFloat(std::string_view property, float value) {
  if (kind == Kind::SeparableBlur && property == "_BlurSize") {
    params.x = value;
    return true;
  }
  return false;
}

bool Material::SetVector(std::string_view property, Vec4 value) {
  if (kind == Kind::SeparableBlur && property == "_Direction") {
    // The direction sits in y and z because x holds the tap spacing; the vector's own z and w are
    // dropped.
    params.y = value.x;
    params.z = value.y;
    return true;
  }
  return false;
}

}  // namespace Kivra
