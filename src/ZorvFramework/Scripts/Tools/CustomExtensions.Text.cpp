/*
 * Text helpers that decode UTF-8 into code points or ICU strings, change them there and encode the
 * result again, so that multi-byte characters are not cut apart. Number and colour parsing works
 * on the bytes directly. The parsers differ on bad input: StrToDouble answers 0, while HexToColor
 * and NumToString throw. The remaining helpers convert between pixels and density-independent
 * units, time a function and fetch text in the current language.
 */
#include "ZorvFramework/Scripts/Tools/CustomExtensions.Text.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <set>
#include <stdexcept>

#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/UI/UISystem.h"
#include "Host/Http.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/I18NMgr.h"

namespace CustomExtensions {

namespace {
std::vector<UChar32> CodePoints(std::string_view s) {
  std::vector<UChar32> out;
  int32_t i = 0;
  const int32_t n = int32_t(s.size());
  while (i < n) {
    UChar32 c;
    U8_NEXT(s.data(), i, n, c);
    // U8_NEXT gives a negative value for malformed bytes but still moves on, so the loop ends and
    // the bad bytes become the replacement character.
    out.push_back(c < 0 ? 0xFFFD : c);
  }
  return out;
}

std::string Utf8(const std::vector<UChar32>& cps) {
  std::string out;
  for (UChar32 c : cps) {
    char buf[4];
    int32_t len = 0;
    UBool bad = false;
    // Writes up to 4 bytes and advances `len`; a value that UTF-8 cannot encode leaves `len` at 0
    // and adds nothing.
    U8_APPEND(buf, len, 4, c, bad);
    out.append(buf, size_t(len));
  }
  return out;
}

const char* const m_Symbol[] = {"K", "M", "B", "T", "aa", "ab", "ac", "ad"};
}  // namespace

std::string TrimHeadChar(std::string_view str, std::string_view item) {
  auto one = CodePoints(item);
  // Anything but a single code point leaves the text as it is. This also keeps an empty item out
  // of the loop below, which would not end, as every string starts with the empty one.
  if (one.size() != 1) return std::string(str);
  while (str.starts_with(item)) str.remove_prefix(item.size());
  return std::string(str);
}

std::string FirstToUpper(std::string_view str) {
  if (str.empty()) return {};
  auto cps = CodePoints(str);
  cps[0] = u_toupper(cps[0]);
  return Utf8(cps);
}

std::string OnlyFirstToUpper(std::string_view str) {
  if (str.empty()) return {};
  auto cps = CodePoints(str);
  cps[0] = u_toupper(cps[0]);
  for (size_t i = 1; i < cps.size(); ++i) cps[i] = u_tolower(cps[i]);
  return Utf8(cps);
}

std::string AllWordFirstToUpper(std::string_view str) {
  if (str.empty()) return {};
  auto cps = CodePoints(str);
  cps[0] = u_toupper(cps[0]);
  for (size_t i = 1; i < cps.size();) {
    // A space followed by another character starts a word: that character is raised and both are
    // skipped, so the lowering branch does not undo it. Of two spaces in a row, the second does
    // this. "hELLO wORLD" gives "Hello World", while "top-left" gives "Top-left".
    if (cps[i] == ' ' && i + 1 < cps.size() && cps[i + 1] != ' ') {
      cps[i + 1] = u_toupper(cps[i + 1]);
      i += 2;
    } else {
      cps[i] = u_tolower(cps[i]);
      ++i;
    }
  }
  return Utf8(cps);
}

bool IsWholeMatch(std::string_view text, std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  const icu::UnicodeString p = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), int32_t(pattern.size())));
  // The matcher refers to `u` without copying it, so the text must be a named variable that
  // outlives the matching.
  icu::RegexMatcher matcher(p, u, 0, status);
  // A pattern that does not compile counts as no match.
  if (U_FAILURE(status)) return false;
  const bool matched = matcher.matches(status);
  return U_SUCCESS(status) && matched;
}

std::string ToLower(std::string_view str) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(str.data(), int32_t(str.size())));
  std::string out;
  // The root locale keeps the result the same under any system language; Turkish rules, for one,
  // would turn "I" into a dotless i.
  u.toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::string CapitalFirstAny(std::string_view str) {
  if (str.empty()) return {};
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(str.data(), int32_t(str.size())));
  static const icu::UnicodeString pattern = icu::UnicodeString::fromUTF8("\\b\\w");
  icu::RegexMatcher matcher(pattern, text, 0, status);
  if (U_FAILURE(status)) return std::string(str);
  icu::UnicodeString out;
  int32_t last = 0;
  // Raises the first character of each run of word characters and copies the rest untouched:
  // "top-left SIDE" gives "Top-Left SIDE". The result is built apart from `text`, because a raised
  // character may grow longer and would shift the match positions.
  while (matcher.find(status) && U_SUCCESS(status)) {
    int32_t at = matcher.start(status);
    int32_t end = matcher.end(status);
    out.append(text, last, at - last);
    icu::UnicodeString word(text, at, end - at);
    out.append(word.toUpper());
    last = end;
  }
  out.append(text, last, text.length() - last);
  std::string result;
  out.toUTF8String(result);
  return result;
}

std::vector<std::string> ToSplitList(std::string_view str) {
  std::vector<std::string> out;
  for (UChar32 c : CodePoints(str)) out.push_back(Utf8({c}));
  return out;
}

void Reverse(std::string& sb) {
  auto cps = CodePoints(sb);
  // Reverses code points, not bytes, so the UTF-8 stays valid; a combining mark ends up before its
  // base letter.
  std::reverse(cps.begin(), cps.end());
  sb = Utf8(cps);
}

bool HasDuplicateLetters(std::string_view str) {
  std::set<UChar32> seen;
  for (UChar32 c : CodePoints(str))
    if (!seen.insert(c).second) return true;
  return false;
}

std::string AppendUrlStr(const Kivra::OrderedMap<std::string, std::string>& dic) {
  std::string out;
  for (auto& [k, v] : dic) {
    if (!out.empty()) out += '&';
    out += k + "=" + v;
  }
  return out;
}

// Shortens a string of digits to at most six digits and a unit. Up to 3 digits stay as they are, 4
// to 6 get a comma, and from 7 on each further three digits move one unit up: "1234567" gives
// "1,235K" and "123456789" gives "123M".
std::string NumToString(std::string_view num) {
  const size_t L = num.size();
  if (L < 4) return std::string(num);
  if (L < 7) return std::string(num.substr(0, L - 3)) + "," + std::string(num.substr(L - 3));
  const size_t u = (L - 6) / 3;
  if (u >= std::size(m_Symbol)) throw std::out_of_range("NumToString: more than 29 digits");
  // Keeps 3 to 5 digits: length 7 keeps 4, length 8 keeps 5, length 9 keeps 3 with the next unit.
  const size_t headLen = (L - 6) % 3 + 3;
  std::string head(num.substr(0, headLen));
  const char next = num[headLen];
  if (next < '0' || next > '9') throw std::invalid_argument("NumToString: not a digit");
  // Rounds half up on the first dropped digit alone. The carry may add a digit, as in 999 to 1000,
  // so the comma is placed afterwards.
  if (next >= '5') {
    int64_t value = 0;
    auto r = std::from_chars(head.data(), head.data() + head.size(), value);
    if (r.ec != std::errc() || r.ptr != head.data() + head.size())
      throw std::invalid_argument("NumToString: not a number");
    head = std::to_string(value + 1);
  }
  if (head.size() > 3) head.insert(head.size() - 3, ",");
  return head + m_Symbol[u];
}

// Reads "(¤1,234.50)" as -1234.5: parentheses mean negative, the currency sign and the group
// commas are dropped, the rest is parsed. Text that does not parse to its end, or is out of range,
// gives 0.
double StrToDouble(std::string_view str) {
  auto trim = [](std::string_view& s) {
    while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r'))) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.remove_suffix(1);
  };
  constexpr std::string_view currency = "\u00a4";  // the invariant culture's symbol
  std::string_view s = str;
  trim(s);
  bool negative = false;
  if (s.size() >= 2 && s.front() == '(' && s.back() == ')') {
    negative = true;
    s = s.substr(1, s.size() - 2);
    trim(s);
  }
  auto dropCurrency = [&] {
    if (s.starts_with(currency)) s.remove_prefix(currency.size());
    if (s.ends_with(currency)) s.remove_suffix(currency.size());
    trim(s);
  };
  dropCurrency();
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative ^= s.front() == '-';
    s.remove_prefix(1);
  } else if (!s.empty() && (s.back() == '-' || s.back() == '+')) {
    negative ^= s.back() == '-';
    s.remove_suffix(1);
  }
  // Runs again because the currency sign may stand on either side of the number's sign: both "¤-5"
  // and "-¤5" give -5.
  dropCurrency();
  if (s.empty()) return 0;
  // Group separators belong to the integral part only.
  std::string plain;
  size_t i = 0;
  for (; i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == ','); ++i)
    if (s[i] != ',') plain += s[i];
  plain.append(s.substr(i));
  // One sign has been taken off already. from_chars would accept a further minus, so "--5" is
  // turned away here.
  if (plain.empty() || plain[0] == '+' || plain[0] == '-') return 0;
  double v = 0;
  auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return 0;
  return negative ? -v : v;
}

std::string DoubleToStr(double value) { return Kivra::Format("{0:G15}", value); }

Kivra::Color HexToColor(std::string_view hex, bool alpha) {
  if (auto hash = hex.find('#'); hash != std::string_view::npos) hex = hex.substr(hash + 1);
  auto pair = [&](size_t at) {
    if (at + 2 > hex.size()) throw std::out_of_range("HexToColor: text too short");
    // from_chars takes a leading minus, so "-1" would pass as a number without this check.
    if (!std::isxdigit(static_cast<unsigned char>(hex[at])) || !std::isxdigit(static_cast<unsigned char>(hex[at + 1])))
      throw std::invalid_argument("HexToColor: not hexadecimal");
    int v = 0;
    auto r = std::from_chars(hex.data() + at, hex.data() + at + 2, v, 16);
    if (r.ec != std::errc() || r.ptr != hex.data() + at + 2) throw std::invalid_argument("HexToColor: not hexadecimal");
    return float(v) / 255.0f;
  };
  // "#FF8000" gives 1, 128 / 255 (about 0.502) and 0. With `alpha` set, a text of six digits
  // throws, as the fourth pair is missing.
  return {pair(0), pair(2), pair(4), alpha ? pair(6) : 1.0f};
}

void ProcessFuncRunTime(std::string_view tag, const std::function<void()>& run) {
  // The steady clock does not jump when the system time is changed. If `run` throws, nothing is
  // logged.
  auto start = std::chrono::steady_clock::now();
  run();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Kivra::Log::Info(Kivra::Format("{0} 运行用时 : {1} ", tag, ms));
}

bool GetInternetState() { return Host::Http().IsReachable(); }

namespace {
float ScreenDpi() {
  const Kivra::UISystem* ui = Kivra::UISystem::TryGet();
  const float dpi = ui ? ui->dpi() : 160;
  // Falling back to 160 for a zero or negative value keeps Pixel2DP from dividing by zero. At 320
  // dpi, 100 pixels are 50 dp, and DP2Pixel turns 50 back into 100.
  return dpi > 0 ? dpi : 160;
}
}  // namespace

float Pixel2DP(float pixel) { return pixel * 160 / ScreenDpi(); }
float DP2Pixel(float dp) { return ScreenDpi() / 160 * dp; }

std::string GetCurrentLanguageStr(ZorvFramework::LanguageDefine key, const std::vector<Kivra::FormatArg>& args) {
  ZorvFramework::I18NMgr& i18n = ZorvFramework::I18NMgr::S();
  // The language is read at each call, so a later change of language shows in the next text
  // fetched.
  return i18n.GetFormatLanguageStr(i18n.language(), key, args);
}

}  // namespace CustomExtensions
