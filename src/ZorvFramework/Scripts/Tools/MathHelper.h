#pragma once
// Angles of vectors and an eight-way direction, digit grouping of long number
// texts, a centre-based rectangle and integer vectors.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Math.h"

namespace ZorvFramework {

enum class eMovingDir { kNull, kUp, kDown, kLeft, kRight, kUp_Right, kUp_Left, kDown_Right, kDown_Left };
KIVRA_ENUM_NAMES(eMovingDir, kNull, kUp, kDown, kLeft, kRight, kUp_Right, kUp_Left, kDown_Right, kDown_Left)

class MathHelper {
 public:
  // Degrees; z is ignored. 57.29578 is 180/pi in single precision.
  static float AngleOfVector(Kivra::Vec3 v) { return float(std::atan2(double(v.y), double(v.x))) * 57.29578f; }
  static float AngleFrom2Position(Kivra::Vec3 from, Kivra::Vec3 to) {
    return float(std::atan2(double(to.y - from.y), double(to.x - from.x))) * 57.29578f;
  }
  // Never kUp, kDown or kNull; NaN reads as kLeft.
  static eMovingDir Angle2AnimDir(float angle) {
    if (angle >= -45 && angle <= 30) return eMovingDir::kRight;
    if (angle > 30 && angle <= 90) return eMovingDir::kUp_Right;
    if (angle > 90 && angle <= 150) return eMovingDir::kUp_Left;
    if (angle > 150) return eMovingDir::kLeft;
    if (angle >= -90 && angle < -45) return eMovingDir::kDown_Right;
    if (angle >= -135 && angle < -90) return eMovingDir::kDown_Left;
    return eMovingDir::kLeft;
  }
};

class BigIntHelper {
 public:
  // "," after every `offset` characters counted from the end, never before
  // the last character; an offset of 0 inserts none.
  static std::string Convert2CurrencyFormat(std::string_view msg, int offset) {
    std::string out;
    int n = int(msg.size()) - 1;
    for (char c : msg) {
      out += c;
      if (n > 1 && offset != 0 && n % offset == 0) out += ',';
      --n;
    }
    return out;
  }
};

// A rectangle given by its centre and size; the bounds follow every change.
class Rect2D {
 public:
  Rect2D(float x, float y, float width, float height) : m_X(x), m_Y(y), m_Width(width), m_Height(height) {
    UpdateValue();
  }
  float x() const { return m_X; }
  float y() const { return m_Y; }
  float width() const { return m_Width; }
  float height() const { return m_Height; }
  void SetX(float v) {
    m_X = v;
    UpdateValue();
  }
  void SetY(float v) {
    m_Y = v;
    UpdateValue();
  }
  void SetWidth(float v) {
    m_Width = v;
    UpdateValue();
  }
  void SetHeight(float v) {
    m_Height = v;
    UpdateValue();
  }
  float xMin() const { return m_MinX; }
  float xMax() const { return m_MaxX; }
  float yMin() const { return m_MinY; }
  float yMax() const { return m_MaxY; }
  // Edges count as inside.
  bool IsInRect(float x, float y) const { return x >= m_MinX && x <= m_MaxX && y >= m_MinY && y <= m_MaxY; }

 private:
  void UpdateValue() {
    m_MinX = m_X - m_Width / 2;
    m_MaxX = m_X + m_Width / 2;
    m_MinY = m_Y - m_Height / 2;
    m_MaxY = m_Y + m_Height / 2;
  }
  float m_X, m_Y, m_Width, m_Height;
  float m_MinX = 0, m_MinY = 0, m_MaxX = 0, m_MaxY = 0;
};

namespace detail {
// Integer vectors wrap on overflow rather than leave it undefined.
constexpr int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
constexpr int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
constexpr int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }
constexpr int32_t WrapDiv(int32_t a, int32_t b) { return b == -1 ? WrapSub(0, a) : a / b; }
}  // namespace detail

// Division truncates toward zero; a divisor of 0 gives 0 in every component.
// An index beyond the components reads 0 and ignores a write.
struct Vector2Int {
  int32_t x = 0, y = 0;
  constexpr Vector2Int() = default;
  constexpr Vector2Int(int32_t x_, int32_t y_) : x(x_), y(y_) {}
  static constexpr Vector2Int zero() { return {}; }
  void Set(int32_t x_, int32_t y_) {
    x = x_;
    y = y_;
  }
  int32_t operator[](int i) const { return i == 0 ? x : i == 1 ? y : 0; }
  void SetAt(int i, int32_t v) {
    if (i == 0) x = v;
    if (i == 1) y = v;
  }
  friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y)};
  }
  friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y)};
  }
  friend constexpr Vector2Int operator-(Vector2Int a) { return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y)}; }
  friend constexpr Vector2Int operator*(Vector2Int a, int32_t k) {
    return {detail::WrapMul(a.x, k), detail::WrapMul(a.y, k)};
  }
  friend constexpr Vector2Int operator*(int32_t k, Vector2Int a) { return a * k; }
  friend constexpr Vector2Int operator/(Vector2Int a, int32_t k) {
    return k == 0 ? Vector2Int() : Vector2Int(detail::WrapDiv(a.x, k), detail::WrapDiv(a.y, k));
  }
  friend constexpr bool operator==(Vector2Int, Vector2Int) = default;
};

struct Vector3Int {
  int32_t x = 0, y = 0, z = 0;
  constexpr Vector3Int() = default;
  constexpr Vector3Int(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}
  static constexpr Vector3Int zero() { return {}; }
  void Set(int32_t x_, int32_t y_, int32_t z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  int32_t operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : 0; }
  void SetAt(int i, int32_t v) {
    if (i == 0) x = v;
    if (i == 1) y = v;
    if (i == 2) z = v;
  }
  friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
    return {detail::WrapAdd(a.x, b.x), detail::WrapAdd(a.y, b.y), detail::WrapAdd(a.z, b.z)};
  }
  friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
    return {detail::WrapSub(a.x, b.x), detail::WrapSub(a.y, b.y), detail::WrapSub(a.z, b.z)};
  }
  friend constexpr Vector3Int operator-(Vector3Int a) {
    return {detail::WrapSub(0, a.x), detail::WrapSub(0, a.y), detail::WrapSub(0, a.z)};
  }
  friend constexpr Vector3Int operator*(Vector3Int a, int32_t k) {
    return {detail::WrapMul(a.x, k), detail::WrapMul(a.y, k), detail::WrapMul(a.z, k)};
  }
  friend constexpr Vector3Int operator*(int32_t k, Vector3Int a) { return a * k; }
  friend constexpr Vector3Int operator/(Vector3Int a, int32_t k) {
    return k == 0 ? Vector3Int()
                  : Vector3Int(detail::WrapDiv(a.x, k), detail::WrapDiv(a.y, k), detail::WrapDiv(a.z, k));
  }
  friend constexpr bool operator==(Vector3Int, Vector3Int) = default;
};

}  // namespace ZorvFramework
