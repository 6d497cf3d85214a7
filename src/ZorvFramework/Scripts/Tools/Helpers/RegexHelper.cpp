/*
 * Wraps ICU to run regular expressions over UTF-8 text with matches reported in byte offsets, and
 * uses that for two jobs: replacing bracketed keys in a text and collecting digits into a number.
 * Registered processes live in a map; ProcessString finds the keys, and Key2Value asks the map for
 * each replacement. A pattern that fails to compile shows up as an empty result.
 */
#include "ZorvFramework/Scripts/Tools/Helpers/RegexHelper.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <charconv>
#include <stdexcept>

#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

std::vector<RegexMatch> RegexFindAll(std::string_view pattern, std::string_view text, bool dotAll) {
  std::vector<RegexMatch> out;
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString p = icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), int32_t(pattern.size())));
  const icu::UnicodeString t = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
  icu::RegexMatcher matcher(p, t, dotAll ? UREGEX_DOTALL : 0, status);
  if (U_FAILURE(status)) return out;
  // ICU counts UTF-16 units; the callers count bytes.
  auto bytes = [&t](int32_t units) {
    // Re-encodes the prefix to count its bytes. In "é<a>" the match starts at unit 1 but at byte
    // 2, because é takes two bytes in UTF-8.
    std::string s;
    icu::UnicodeString(t, 0, units).toUTF8String(s);
    return s.size();
  };
  while (matcher.find(status) && U_SUCCESS(status)) {
    RegexMatch m;
    const int32_t s = matcher.start(status), e = matcher.end(status);
    m.start = bytes(s);
    m.length = bytes(e) - m.start;
    for (int32_t g = 0; g <= matcher.groupCount(); ++g) {
      std::string group;
      matcher.group(g, status).toUTF8String(group);
      m.groups.push_back(std::move(group));
    }
    out.push_back(std::move(m));
  }
  return out;
}

// The first registration of a key wins. To swap a process, unregister the old one first.
void RegexHelper::RegisterKeyProcess(const std::string& key, KeyProcess process) {
  if (m_KeyProcess.contains(key)) {
    Log::w("Already Register Key Process:" + key, Log::LogFlag::Warning);
    return;
  }
  m_KeyProcess.emplace(key, std::move(process));
}

void RegexHelper::UnRegisterKeyProcess(const std::string& key) { m_KeyProcess.erase(key); }

// An unknown key, or one registered with an empty function, answers itself, so ProcessString
// leaves it in the text.
std::string RegexHelper::Key2Value(const std::string& key) const {
  auto it = m_KeyProcess.find(key);
  return it != m_KeyProcess.end() && it->second ? it->second() : key;
}

std::optional<std::string> RegexHelper::ProcessString(const std::optional<std::string>& rawValue) {
  if (!rawValue) return std::nullopt;
  m_Builder = *rawValue;
  // Matches come from the given text; each replaces every copy of itself in
  // what has been built so far.
  for (const RegexMatch& m : RegexFindAll("<([^<]*)>", *rawValue)) {
    // Group 0 keeps the angle brackets, so a process is found only when it was registered under
    // "<name>", brackets included.
    const std::string key = m.groups[0];
    const std::string value = Key2Value(key);
    // The search resumes behind the inserted value; otherwise a value containing its own key would
    // be replaced forever. With "<a>" answering "x<a>", a hit at 0 continues at 4.
    for (size_t at = m_Builder.find(key); at != std::string::npos; at = m_Builder.find(key, at + value.size()))
      m_Builder.replace(at, key.size(), value);
  }
  return m_Builder;
}

// "a1b23" gives 123. A minus sign is no digit, so "-5" gives 5.
int32_t RegexHelper::ExtractNumbers(std::string_view input) {
  std::string digits;
  for (const RegexMatch& m : RegexFindAll("\\d+", input)) digits += m.groups[0];
  if (digits.empty()) throw std::invalid_argument("no digits in \"" + std::string(input) + "\"");
  int32_t value = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) throw std::out_of_range("\"" + digits + "\" is beyond 32 bits");
  // ICU's \d also matches decimal digits outside ASCII, which from_chars does not read; such input
  // ends here.
  if (ec != std::errc() || p != digits.data() + digits.size())
    throw std::invalid_argument("\"" + digits + "\" is no number");
  return value;
}

}  // namespace ZorvFramework
