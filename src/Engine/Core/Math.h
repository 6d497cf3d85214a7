/*
 * Gives the glm vector, quaternion and matrix types short names and defines plain value types for
 * colours and rectangles, whose equality compares floats exactly.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace Kivra {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // "#RGB", "#RRGGBB" or "#RRGGBBAA"; nullopt when malformed.
  static std::optional<Color> FromHex(std::string_view hex);
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  uint32_t ToRgba8() const;
  friend bool operator==(const Color&, const Color&) = default;
  // Tints channel by channel, alpha included; White leaves a colour unchanged. Nothing is clamped
  // here, only in ToRgba8.
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // The left and top limits are inside and the far ones outside, so a point on the edge shared by
  // two adjoining rectangles belongs to one of them. An empty rectangle contains nothing.
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Kivra
