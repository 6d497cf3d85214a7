#pragma once
// The text, number and colour half of the extension helpers. Texts are UTF-8;
// "a character" is one code point, and casing follows Unicode's simple case
// mappings. Stored numbers go through StrToDouble and DoubleToStr, which are
// locale-free.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Format.h"
#include "Engine/Core/Math.h"
#include "Engine/Core/OrderedMap.h"
#include "ZorvFramework/Scripts/Framework/I18NModule/LanguageDefine.h"

namespace CustomExtensions {

// Every leading occurrence of `item` removed; an item that is not exactly one
// character removes nothing.
std::string TrimHeadChar(std::string_view str, std::string_view item);
// The first character upper-cased; empty stays empty.
std::string FirstToUpper(std::string_view str);
// The first character upper-cased, the rest lower-cased.
std::string OnlyFirstToUpper(std::string_view str);
// The first character and every non-space character right after a space
// upper-cased; every other letter lower-cased.
std::string AllWordFirstToUpper(std::string_view str);
// The first word character of each word upper-cased, the rest unchanged.
std::string CapitalFirstAny(std::string_view str);
std::vector<std::string> ToSplitList(std::string_view str);
// Reverses the characters in place.
void Reverse(std::string& sb);
// True as soon as a character occurs twice (exact, case-sensitive).
bool HasDuplicateLetters(std::string_view str);
// "a=1&b=2" in iteration order.
std::string AppendUrlStr(const Kivra::OrderedMap<std::string, std::string>& dic);
// Digit texts abbreviated: 123456 stays "123,456"; 1234567 is "1,235K",
// 123456789 "123M" (K, M, B, T, aa .. ad). Throws std::invalid_argument for a
// non-digit at the rounding position, std::out_of_range past 29 digits.
std::string NumToString(std::string_view num);

// Every number style of the invariant culture ("  (1,234.5e1) ", "-¤3",
// "7-"); 0 when the text is no number.
double StrToDouble(std::string_view str);
// At most 15 significant digits, "." as the point, "1E+16" for large values.
std::string DoubleToStr(double value);

// "#RRGGBB" or "RRGGBBAA" (alpha read only when asked). Throws
// std::out_of_range for a short text, std::invalid_argument for a bad digit.
Kivra::Color HexToColor(std::string_view hex, bool alpha);
inline float Remap(float value, float oldMin, float oldMax, float outMin, float outMax) {
  return (value - oldMin) * (outMax - outMin) / (oldMax - oldMin) + outMin;
}

// Runs `run` and writes its time in milliseconds to the engine log.
void ProcessFuncRunTime(std::string_view tag, const std::function<void()>& run);
// True unless the device knows it has no network.
bool GetInternetState();

// Whether the whole text matches the regular expression (Unicode classes:
// \w takes letters and digits of any script, marks and connectors); false
// for a pattern that does not compile.
bool IsWholeMatch(std::string_view text, std::string_view pattern);
// Every character lower-cased (simple case mappings).
std::string ToLower(std::string_view str);

// The text of a key in the current language, its placeholders filled.
std::string GetCurrentLanguageStr(ZorvFramework::LanguageDefine key, const std::vector<Kivra::FormatArg>& args = {});
// Screen pixels to density-independent pixels (160 to the inch) and back, at
// the screen's dots per inch (the window reports it; 160 without one).
float Pixel2DP(float pixel);
float DP2Pixel(float dp);

}  // namespace CustomExtensions
