#pragma once
// The little expression language of the art templates: numbers, colours and
// strings, arithmetic, comparisons, and a few functions for shapes (sin, cos,
// a seeded random) and colours (mix, lighten, darken).
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace artbake {

struct Value {
  enum class Kind { Number, Colour, String };
  Kind kind = Kind::Number;
  double num = 0;             // Number
  double rgb[3] = {0, 0, 0};  // Colour, 0..1 per channel
  std::string str;            // String

  static Value Num(double v);
  static Value Col(double r, double g, double b);
  static Value Str(std::string s);
  // "#rgb"/"#rrggbb" become colours, numbers become numbers, the rest strings.
  static Value FromText(const std::string& text);
  bool Truthy() const;
  double AsNumber() const;
  std::string Text() const;  // the form written into the SVG
};

struct ExprError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Env = std::map<std::string, Value>;
// Functions the host adds (emoji, baked sprites): name -> (args) -> value.
using HostFunctions = std::map<std::string, std::function<Value(const std::vector<Value>&)>>;

Value Evaluate(const std::string& expr, const Env& env, const HostFunctions& host);

}  // namespace artbake
