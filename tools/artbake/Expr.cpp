/*
 * Evaluates one-line expressions over numbers, colours and strings. Evaluate() runs a recursive
 * descent parser that computes values as it reads, with no syntax tree in between. Control falls
 * from the loosest operator, the ternary, through one method per precedence level to Primary(),
 * which reads literals, names and calls and goes back to the top for brackets and arguments. The
 * methods share one read position, and bad syntax or a wrong kind of value ends the evaluation
 * with an ExprError.
 */
#include "Expr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace artbake {

Value Value::Num(double v) {
  Value out;
  out.num = v;
  return out;
}

// Channels are clamped here, so callers may pass results that overshoot, such as a mix with a
// factor above 1.
Value Value::Col(double r, double g, double b) {
  Value out;
  out.kind = Kind::Colour;
  out.rgb[0] = std::clamp(r, 0.0, 1.0);
  out.rgb[1] = std::clamp(g, 0.0, 1.0);
  out.rgb[2] = std::clamp(b, 0.0, 1.0);
  return out;
}

Value Value::Str(std::string s) {
  Value out;
  out.kind = Kind::String;
  out.str = std::move(s);
  return out;
}

static bool ParseHexColour(const std::string& t, Value& out) {
  if (t.size() != 4 && t.size() != 7) return false;
  if (t[0] != '#') return false;
  // The digits are checked before std::stoi sees them, so it can't throw, and out is written only
  // on success. A short digit is doubled by the factor 17: #f80 gives 255, 136, 0, the same as
  // #ff8800.
  for (size_t i = 1; i < t.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
  auto hex = [&](size_t i, size_t n) { return std::stoi(t.substr(i, n), nullptr, 16); };
  if (t.size() == 4)
    out = Value::Col(hex(1, 1) * 17 / 255.0, hex(2, 1) * 17 / 255.0, hex(3, 1) * 17 / 255.0);
  else
    out = Value::Col(hex(1, 2) / 255.0, hex(3, 2) / 255.0, hex(5, 2) / 255.0);
  return true;
}

Value Value::FromText(const std::string& text) {
  Value colour;
  if (ParseHexColour(text, colour)) return colour;
  char* end = nullptr;
  double v = std::strtod(text.c_str(), &end);
  // A number must use up the whole text: "12" becomes a number, while "12px" and the empty text
  // stay strings.
  if (!text.empty() && end == text.c_str() + text.size()) return Num(v);
  return Str(text);
}

bool Value::Truthy() const {
  switch (kind) {
    case Kind::Number:
      return num != 0;
    case Kind::Colour:
      return true;
    case Kind::String:
      // Only the empty string is false; the string '0' is true, unlike the number 0.
      return !str.empty();
  }
  return false;
}

double Value::AsNumber() const {
  // Strings are not converted, even when they look like numbers.
  if (kind != Kind::Number) throw ExprError("a number was expected, not '" + Text() + "'");
  return num;
}

std::string Value::Text() const {
  char buf[64];
  switch (kind) {
    case Kind::Number: {
      // Three decimals at most, trailing zeros dropped: the same text on every machine.
      double v = std::round(num * 1000) / 1000;
      if (v == 0) v = 0;  // no "-0"
      std::snprintf(buf, sizeof buf, "%.3f", v);
      std::string s = buf;
      while (s.back() == '0') s.pop_back();
      // The point stops the loop above from eating zeros of the whole part: 10 goes from "10.000"
      // to "10." and then "10".
      if (s.back() == '.') s.pop_back();
      return s;
    }
    case Kind::Colour:
      std::snprintf(buf, sizeof buf, "#%02x%02x%02x", static_cast<int>(std::lround(rgb[0] * 255)),
                    static_cast<int>(std::lround(rgb[1] * 255)), static_cast<int>(std::lround(rgb[2] * 255)));
      return buf;
    case Kind::String:
      return str;
  }
  return {};
}

namespace {

// A hash of two numbers to [0, 1): the same on every machine and every run.
double Hash01(double a, double b) {
  // Inputs count to three decimals, so values that differ by less can share a hash. Going through
  // a signed integer keeps negative inputs well defined, and the unsigned arithmetic may wrap.
  uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(std::llround(a * 1000))) * 0x9E3779B97F4A7C15ull;
  x ^=
      static_cast<uint64_t>(static_cast<int64_t>(std::llround(b * 1000))) + 0x632BE59BD9B4E019ull + (x << 6) + (x >> 2);
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  // The top 53 bits fit a double exactly, so the quotient can't round up to 1.
  return static_cast<double>(x >> 11) / static_cast<double>(1ull << 53);
}

class Parser {
 public:
  Parser(const std::string& text, const Env& env, const HostFunctions& host) : s_(text), env_(env), host_(host) {}

  Value Run() {
    Value v = Ternary();
    Skip();
    // Whatever is left after a complete expression is an error: "1 2" fails at the 2.
    if (p_ != s_.size()) Fail("unexpected '" + s_.substr(p_) + "'");
    return v;
  }

 private:
  [[noreturn]] void Fail(const std::string& why) { throw ExprError(why + " in '" + s_ + "'"); }
  void Skip() {
    while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_]))) ++p_;
  }
  bool Eat(const char* tok) {
    Skip();
    size_t n = std::char_traits<char>::length(tok);
    // Matches a mere prefix, so callers must try longer operators first. Blanks are skipped even
    // when the token doesn't match.
    if (s_.compare(p_, n, tok) == 0) {
      p_ += n;
      return true;
    }
    return false;
  }

  Value Ternary() {
    Value c = Or();
    if (Eat("?")) {
      // Both branches are evaluated, as reading and computing are one; the condition only picks
      // the result. Recursing for each makes a ? b : c ? d : e group to the right.
      Value a = Ternary();
      if (!Eat(":")) Fail("':' expected");
      Value b = Ternary();
      return c.Truthy() ? a : b;
    }
    return c;
  }
  Value Or() {
    Value a = And();
    while (Eat("||")) {
      // The right side is read into b first. Put straight into the C++ ||, it would be skipped
      // when a is true and its text left unread. And() does the same.
      Value b = And();
      a = Value::Num(a.Truthy() || b.Truthy());
    }
    return a;
  }
  Value And() {
    Value a = Compare();
    while (Eat("&&")) {
      Value b = Compare();
      a = Value::Num(a.Truthy() && b.Truthy());
    }
    return a;
  }
  Value Compare() {
    Value a = Sum();
    for (;;) {
      // Equality compares texts, so it works across kinds and ignores differences beyond three
      // decimals: 0.1 + 0.2 == 0.3 holds, and so does 1 == '1'. The two-character operators come
      // before < and >, which would match their first character.
      if (Eat("=="))
        a = Value::Num(a.Text() == Sum().Text());
      else if (Eat("!="))
        a = Value::Num(a.Text() != Sum().Text());
      else if (Eat("<="))
        a = Value::Num(a.AsNumber() <= Sum().AsNumber());
      else if (Eat(">="))
        a = Value::Num(a.AsNumber() >= Sum().AsNumber());
      else if (Eat("<"))
        a = Value::Num(a.AsNumber() < Sum().AsNumber());
      else if (Eat(">"))
        a = Value::Num(a.AsNumber() > Sum().AsNumber());
      else
        return a;
    }
  }
  Value Sum() {
    Value a = Product();
    for (;;) {
      if (Eat("+")) {
        Value b = Product();
        // One string makes it a join, decided pair by pair from the left: 1 + 2 + 'px' is 3px, but
        // 'a' + 1 + 2 is a12.
        if (a.kind == Value::Kind::String || b.kind == Value::Kind::String)
          a = Value::Str(a.Text() + b.Text());
        else
          a = Value::Num(a.AsNumber() + b.AsNumber());
      } else if (Eat("-")) {
        a = Value::Num(a.AsNumber() - Product().AsNumber());
      } else {
        return a;
      }
    }
  }
  Value Product() {
    Value a = Unary();
    for (;;) {
      // The % below is fmod, which keeps the sign of the left side: -7 % 3 is -1.
      if (Eat("*"))
        a = Value::Num(a.AsNumber() * Unary().AsNumber());
      else if (Eat("/"))
        a = Value::Num(a.AsNumber() / Unary().AsNumber());
      else if (Eat("%"))
        a = Value::Num(std::fmod(a.AsNumber(), Unary().AsNumber()));
      else
        return a;
    }
  }
  Value Unary() {
    // Calls itself, so signs can be stacked, and binds tighter than the binary operators: !!'a'
    // gives 1.
    if (Eat("-")) return Value::Num(-Unary().AsNumber());
    if (Eat("!")) return Value::Num(!Unary().Truthy());
    return Primary();
  }
  Value Primary() {
    Skip();
    if (p_ >= s_.size()) Fail("value expected");
    char c = s_[p_];
    if (c == '(') {
      ++p_;
      Value v = Ternary();
      if (!Eat(")")) Fail("')' expected");
      return v;
    }
    if (c == '\'') {
      // There are no escapes; a string ends at the next single quote.
      size_t end = s_.find('\'', p_ + 1);
      if (end == std::string::npos) Fail("unclosed string");
      std::string text = s_.substr(p_ + 1, end - p_ - 1);
      p_ = end + 1;
      return Value::Str(text);
    }
    if (c == '#') {
      size_t b = p_++;
      while (p_ < s_.size() && std::isxdigit(static_cast<unsigned char>(s_[p_]))) ++p_;
      Value v;
      if (!ParseHexColour(s_.substr(b, p_ - b), v)) Fail("bad colour");
      return v;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
      char* end = nullptr;
      double v = std::strtod(s_.c_str() + p_, &end);
      p_ = static_cast<size_t>(end - s_.c_str());
      return Value::Num(v);
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t b = p_;
      while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
      std::string name = s_.substr(b, p_ - b);
      // The bracket alone tells a call from a variable, so a variable may share a function's name.
      if (Eat("(")) {
        std::vector<Value> args;
        if (!Eat(")")) {
          do args.push_back(Ternary());
          while (Eat(","));
          if (!Eat(")")) Fail("')' expected after the arguments of " + name);
        }
        return Call(name, args);
      }
      auto it = env_.find(name);
      if (it == env_.end()) Fail("unknown variable '" + name + "'");
      return it->second;
    }
    Fail(std::string("unexpected '") + c + "'");
  }

  Value Call(const std::string& name, const std::vector<Value>& a) {
    // Runs before num() in each comma expression below, so a wrong count is reported by function
    // name rather than as an out-of-range index.
    auto need = [&](size_t n) {
      if (a.size() != n) Fail(name + " takes " + std::to_string(n) + " arguments");
    };
    auto num = [&](size_t i) { return a.at(i).AsNumber(); };
    constexpr double kDeg = std::numbers::pi / 180;
    // Angles are in degrees: sin(30) is 0.5.
    if (name == "sin") return need(1), Value::Num(std::sin(num(0) * kDeg));
    if (name == "cos") return need(1), Value::Num(std::cos(num(0) * kDeg));
    if (name == "sqrt") return need(1), Value::Num(std::sqrt(num(0)));
    if (name == "abs") return need(1), Value::Num(std::fabs(num(0)));
    if (name == "floor") return need(1), Value::Num(std::floor(num(0)));
    if (name == "round") return need(1), Value::Num(std::round(num(0)));
    if (name == "min") return need(2), Value::Num(std::min(num(0), num(1)));
    if (name == "max") return need(2), Value::Num(std::max(num(0), num(1)));
    if (name == "clamp") return need(3), Value::Num(std::clamp(num(0), num(1), num(2)));
    if (name == "rnd") {
      // rnd(k) in [0,1), rnd(k, lo, hi) in [lo, hi); seeded by the variable "seed".
      auto it = env_.find("seed");
      // Without a seed variable the seed is 0. The same seed and k give the same number again, so
      // separate draws need separate k.
      double seed = it == env_.end() ? 0 : it->second.AsNumber();
      if (a.size() == 1) return Value::Num(Hash01(seed, num(0)));
      need(3);
      return Value::Num(num(1) + (num(2) - num(1)) * Hash01(seed, num(0)));
    }
    if (name == "mix") {
      need(3);
      double t = num(2);
      // Colours blend channel by channel, and anything else must be two numbers: mix(10, 20, 0.25)
      // is 12.5.
      if (a[0].kind == Value::Kind::Colour && a[1].kind == Value::Kind::Colour) {
        const double* x = a[0].rgb;
        const double* y = a[1].rgb;
        return Value::Col(x[0] + (y[0] - x[0]) * t, x[1] + (y[1] - x[1]) * t, x[2] + (y[2] - x[2]) * t);
      }
      return Value::Num(num(0) + (num(1) - num(0)) * t);
    }
    if (name == "lighten" || name == "darken") {
      need(2);
      if (a[0].kind != Value::Kind::Colour) Fail(name + " needs a colour");
      // Moves each channel the share t of the way to white or black: darken(#ff8800, 0.5) is
      // #804400.
      double t = num(1), to = name == "lighten" ? 1.0 : 0.0;
      const double* x = a[0].rgb;
      return Value::Col(x[0] + (to - x[0]) * t, x[1] + (to - x[1]) * t, x[2] + (to - x[2]) * t);
    }
    if (name == "pick") {
      // pick(i, a, b, c...): the i-th (from 0, wrapping) of the rest.
      if (a.size() < 2) Fail("pick needs an index and choices");
      long n = static_cast<long>(a.size() - 1);
      long i = static_cast<long>(std::floor(num(0)));
      // Adding n makes a negative remainder positive, and the final 1 steps over the index
      // argument. With three choices, -1 gives the last and 4 the second.
      return a[static_cast<size_t>(((i % n) + n) % n + 1)];
    }
    if (name == "defined") {
      need(1);
      // Takes the name as a string, as in defined('seed'); a bare name would be replaced by its
      // value first.
      return Value::Num(env_.count(a[0].Text()) != 0);
    }
    // Looked up last, so a host function can't replace a built-in one. It gets the arguments
    // unchecked and must test their count and kinds itself.
    auto it = host_.find(name);
    if (it != host_.end()) return it->second(a);
    Fail("unknown function '" + name + "'");
  }

  // References, not copies: text, variables and functions must outlive the parser, as they do
  // within Evaluate().
  const std::string& s_;
  const Env& env_;
  const HostFunctions& host_;
  size_t p_ = 0;
};

}  // namespace

Value Evaluate(const std::string& expr, const Env& env, const HostFunctions& host) {
  return Parser(expr, env, host).Run();
}

}  // namespace artbake
