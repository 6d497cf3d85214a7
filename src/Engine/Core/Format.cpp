/*
 * Expands composite texts by cutting out each braced item, picking its argument and letting
 * FormatArg::ToString choose a formatter by the stored type. Integers with D or X patterns are
 * handled as digit strings; integers with other patterns join the floating-point values in
 * FormatNumber, which picks a letter format or falls through to Custom. For fixed-place output the
 * decimal expansion is written out first, rounded as text, and only then grouped and signed. The
 * functions share no state.
 */
#include "Engine/Core/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Kivra {

namespace {
// The exact decimal digits of |v| as integer and fraction parts.
void ExactDigits(double v, std::string& intPart, std::string& fracPart) {
  char buf[1200];
  // No double needs more than 1074 fraction places, so the later rounding sees the true digits:
  // 2.675 is stored as 2.67499..., and two places give 2.67.
  auto r = std::to_chars(buf, buf + sizeof(buf), std::fabs(v), std::chars_format::fixed, 1074);
  std::string s(buf, r.ptr);
  auto dot = s.find('.');
  intPart = s.substr(0, dot);
  fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
}

// Rounds the digit string half away from zero to `decimals` places.
void RoundDigits(std::string& intPart, std::string& fracPart, size_t decimals) {
  if (fracPart.size() <= decimals) {
    fracPart.append(decimals - fracPart.size(), '0');
    return;
  }
  // The first dropped digit decides alone, because the digits are exact and a tie goes away from
  // zero.
  bool up = fracPart[decimals] >= '5';
  fracPart.resize(decimals);
  if (!up) return;
  std::string all = intPart + fracPart;
  int i = int(all.size()) - 1;
  // The carry runs through both parts joined together. For "9" and "96" at one place, "99" becomes
  // "00", i ends at -1, and the inserted '1' gives "100", split again into "10" and "0".
  for (; i >= 0; --i) {
    if (all[size_t(i)] == '9') {
      all[size_t(i)] = '0';
    } else {
      ++all[size_t(i)];
      break;
    }
  }
  if (i < 0) all.insert(all.begin(), '1');
  intPart = all.substr(0, all.size() - decimals);
  fracPart = all.substr(all.size() - decimals);
}

std::string Group(const std::string& intPart) {
  std::string out;
  int n = int(intPart.size());
  for (int i = 0; i < n; ++i) {
    out += intPart[size_t(i)];
    // Counts the digits still to come, so "1234567" gets commas after 1 and 4, and none after the
    // last digit.
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

// Also true for two empty strings. Callers use it after rounding to drop the sign of a zero, so
// -0.04 with "F1" gives "0.0" and not "-0.0".
bool AllZero(const std::string& a, const std::string& b) {
  for (char c : a)
    if (c != '0') return false;
  for (char c : b)
    if (c != '0') return false;
  return true;
}

int Precision(std::string_view pattern, int fallback) {
  if (pattern.size() <= 1) return fallback;
  int p = 0;
  auto r = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), p);
  // Parsing stops at the first non-digit, and text with no number, or one too large for int,
  // yields the fallback.
  return r.ec == std::errc() ? p : fallback;
}

// Custom patterns of 0, #, '.', ',' and '%' with literal text around them.
std::string Custom(double v, std::string_view pattern) {
  bool percent = pattern.find('%') != std::string_view::npos;
  if (percent) v *= 100;
  size_t firstDigit = pattern.find_first_of("0#");
  size_t lastDigit = pattern.find_last_of("0#");
  // Without a digit placeholder the pattern is plain text and the value is not shown.
  if (firstDigit == std::string_view::npos) return std::string(pattern);
  std::string_view prefix = pattern.substr(0, firstDigit);
  std::string_view suffix = pattern.substr(lastDigit + 1);
  std::string_view body = pattern.substr(firstDigit, lastDigit - firstDigit + 1);
  size_t dot = body.find('.');
  std::string_view ip = body.substr(0, dot);
  std::string_view fp = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
  bool group = ip.find(',') != std::string_view::npos;
  // Zeros set the least number of digits, and '#' only raises the limit after the point.
  // "#,##0.0#" gives minInt 1, minFrac 1 and maxFrac 2, so 1234.5 is rounded to "1234.50", trimmed
  // to "1234.5" and printed as "1,234.5".
  size_t minInt = 0;
  for (char c : ip)
    if (c == '0') ++minInt;
  size_t minFrac = 0, maxFrac = 0;
  for (char c : fp) {
    if (c == '0')
      ++minFrac, ++maxFrac;
    else if (c == '#')
      ++maxFrac;
  }
  std::string ipart, fpart;
  ExactDigits(v, ipart, fpart);
  RoundDigits(ipart, fpart, maxFrac);
  while (fpart.size() > minFrac && fpart.back() == '0') fpart.pop_back();
  // Leading zeros go first, so that only '0' placeholders bring them back: 0.5 is ".5" with "#.#"
  // but "0.5" with "0.0".
  size_t nz = ipart.find_first_not_of('0');
  ipart = nz == std::string::npos ? "" : ipart.substr(nz);
  if (ipart.size() < minInt) ipart.insert(0, minInt - ipart.size(), '0');
  std::string out(prefix);
  // The sign goes before the literal prefix, so -5 with "$0" is "-$5".
  if (v < 0 && !AllZero(ipart, fpart)) out.insert(0, "-");
  out += group ? Group(ipart) : ipart;
  if (!fpart.empty()) out += "." + fpart;
  std::string suf(suffix);
  return out + suf;
}
}  // namespace

std::string ShortestText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", v);
}

std::string ShortestText(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return fmt::format("{}", v);
}

std::string FormatInteger(int64_t v, std::string_view pattern) {
  if (pattern.empty()) return std::to_string(v);
  // Clearing bit 0x20 turns a lowercase ASCII letter into uppercase, so "d2" and "D2" act alike.
  char k = char(pattern[0] & ~0x20);
  if (k == 'D') {
    int p = Precision(pattern, 0);
    // Adding 1 before negating avoids signed overflow at the lowest int64_t, whose magnitude does
    // not fit the type. The precision counts digits without the sign: -5 with "D3" is "-005".
    std::string digits = std::to_string(v < 0 ? -(v + 1) + 1ull : uint64_t(v));
    if (int(digits.size()) < p) digits.insert(0, size_t(p) - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
  }
  if (k == 'X') {
    int p = Precision(pattern, 0);
    // Negative values print as two's complement, so -1 gives sixteen F digits. The case of the
    // pattern letter sets the case of the digits.
    std::string s = (pattern[0] == 'x') ? fmt::format("{:x}", uint64_t(v)) : fmt::format("{:X}", uint64_t(v));
    if (int(s.size()) < p) s.insert(0, size_t(p) - s.size(), '0');
    return s;
  }
  return FormatNumber(double(v), pattern);
}

std::string FormatNumber(double v, std::string_view pattern) {
  // Must come before the digit work, which expects decimal digits and not "nan" or "inf".
  if (std::isnan(v) || std::isinf(v)) return ShortestText(v);
  if (pattern.empty()) return ShortestText(v);
  char k = char(pattern[0] & ~0x20);
  // Patterns such as "0" or "00" pass this test too, but their first character matches no letter
  // below, so they still reach Custom.
  bool standard = pattern.size() == 1 || std::isdigit(static_cast<unsigned char>(pattern[1]));
  if (standard && (k == 'F' || k == 'N' || k == 'P')) {
    int p = Precision(pattern, 2);
    // Scaling comes before rounding, so the places apply to the percentage: 0.256 with "P0" is "26
    // %".
    if (k == 'P') v *= 100;
    std::string ip, fp;
    ExactDigits(v, ip, fp);
    RoundDigits(ip, fp, size_t(p));
    std::string out = k == 'N' || k == 'P' ? Group(ip) : ip;
    if (p > 0) out += "." + fp;
    if (v < 0 && !AllZero(ip, fp)) out.insert(0, "-");
    if (k == 'P') out += " %";
    return out;
  }
  // The cast drops the fraction instead of rounding: 3.9 with "D2" is "03".
  if (standard && k == 'D') return FormatInteger(int64_t(v), pattern);
  if (standard && k == 'G' && pattern.size() > 1) {
    // "G15": that many significant digits, trailing zeros dropped, the
    // exponent form ("1E+16", "1E-05") outside 1e-5 .. 1e(digits).
    char buf[64];
    // Seventeen significant digits are enough to tell any two doubles apart, and the clamp also
    // keeps the text well within the buffer.
    auto r =
        std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, std::clamp(Precision(pattern, 15), 1, 17));
    std::string out(buf, r.ptr);
    for (auto& c : out)
      if (c == 'e') c = 'E';
    return out;
  }
  if (standard && (k == 'G' || k == 'R')) return ShortestText(v);
  return Custom(v, pattern);
}

std::string FormatArg::ToString(std::string_view pattern) const {
  // Bools and strings ignore the pattern. A float without one stays a float, since widening it to
  // double first would expose extra digits.
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, bool>)
          return v ? "True" : "False";
        else if constexpr (std::is_same_v<T, int64_t>)
          return FormatInteger(v, pattern);
        else if constexpr (std::is_same_v<T, uint64_t>)
          return pattern.empty() ? std::to_string(v) : FormatInteger(int64_t(v), pattern);
        else if constexpr (std::is_same_v<T, float>)
          return pattern.empty() ? ShortestText(v) : FormatNumber(v, pattern);
        else if constexpr (std::is_same_v<T, double>)
          return FormatNumber(v, pattern);
        else if constexpr (std::is_same_v<T, std::string>)
          return v;
        else
          return v.ToString(pattern.empty() ? "yyyy'-'MM'-'dd HH':'mm':'ss" : pattern);
      },
      v_);
}

std::string FormatWith(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') ++i;
      out += '}';
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    // The item ends at the first '}', so a pattern cannot contain one. An opening brace that is
    // never closed is copied with all the text after it.
    size_t end = format.find('}', i);
    if (end == std::string_view::npos) {
      out += format.substr(i);
      break;
    }
    std::string_view item = format.substr(i + 1, end - i - 1);
    // The colon is split off before the comma, so commas in a pattern are not taken for an
    // alignment: "{0:#,##0}" has no width, while "{0,-8:F1}" gives index 0, align -8 and pattern
    // "F1".
    size_t colon = item.find(':');
    std::string_view head = item.substr(0, colon);
    std::string_view pattern = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    size_t comma = head.find(',');
    std::string_view indexText = head.substr(0, comma);
    int index = -1, align = 0;
    auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    // The whole index text must be a number; "{0x}" is left as written.
    bool okIndex = r.ec == std::errc() && r.ptr == indexText.data() + indexText.size();
    if (comma != std::string_view::npos) {
      std::string_view at = head.substr(comma + 1);
      while (!at.empty() && at.front() == ' ') at.remove_prefix(1);
      std::from_chars(at.data(), at.data() + at.size(), align);
    }
    if (!okIndex || index < 0 || size_t(index) >= args.size()) {
      out += format.substr(i, end - i + 1);
      i = end;
      continue;
    }
    std::string text = args[size_t(index)].ToString(pattern);
    // A positive width pads on the left and a negative one on the right. It counts bytes, and
    // longer text is never cut.
    size_t width = size_t(std::abs(align));
    if (text.size() < width) {
      if (align > 0)
        text.insert(0, width - text.size(), ' ');
      else
        text.append(width - text.size(), ' ');
    }
    out += text;
    i = end;
  }
  return out;
}

}  // namespace Kivra
