#pragma once
// The one "{0}" formatter: composite texts like "Level {0}", "{0:D2}:{1:D2}",
// "{0,-8}|{1:0.0}", with "{{" and "}}" for braces. Numbers are locale-free;
// rounding is half away from zero. A missing argument is left as written.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "Engine/Core/DateTime.h"

namespace Kivra {

class FormatArg {
 public:
  FormatArg(bool v) : v_(v) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
  FormatArg(T v) : v_(int64_t(v)) {}
  template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
  FormatArg(T v) : v_(uint64_t(v)) {}
  template <class E>
    requires std::is_enum_v<E>
  FormatArg(E v) : v_(int64_t(v)) {}
  FormatArg(float v) : v_(v) {}
  FormatArg(double v) : v_(v) {}
  FormatArg(const char* v) : v_(std::string(v ? v : "")) {}
  FormatArg(std::string_view v) : v_(std::string(v)) {}
  FormatArg(std::string v) : v_(std::move(v)) {}
  FormatArg(const DateTime& v) : v_(v) {}

  // The argument alone, formatted with `pattern` ("" for the default form).
  std::string ToString(std::string_view pattern) const;

 private:
  std::variant<bool, int64_t, uint64_t, float, double, std::string, DateTime> v_;
};

std::string FormatWith(std::string_view format, const std::vector<FormatArg>& args);

template <class... A>
std::string Format(std::string_view format, A&&... args) {
  return FormatWith(format, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
}

// A number alone: "D2", "F1", "N0", "X4", "P0", "0.##", "#,##0" and the like.
std::string FormatNumber(double value, std::string_view pattern);
std::string FormatInteger(int64_t value, std::string_view pattern);
// The shortest text that reads back as the same value (1.1, not 1.100000023841858).
std::string ShortestText(double value);
std::string ShortestText(float value);

}  // namespace Kivra
