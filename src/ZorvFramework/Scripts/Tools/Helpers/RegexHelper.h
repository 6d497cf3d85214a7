#pragma once
// Regular expressions over UTF-8 text, and the key processes that replace
// angle-bracketed keys in a text by what a registered process answers.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ZorvFramework {

struct RegexMatch {
  size_t start = 0;   // bytes into the text
  size_t length = 0;  // bytes
  // Group 0 is the whole match; an unmatched group is empty.
  std::vector<std::string> groups;
  std::string_view text(std::string_view in) const { return in.substr(start, length); }
};

// Every match, left to right; none for a pattern that does not compile.
// `dotAll` lets "." match line breaks too.
std::vector<RegexMatch> RegexFindAll(std::string_view pattern, std::string_view text, bool dotAll = false);

class RegexHelper {
 public:
  using KeyProcess = std::function<std::string()>;

  void RegisterKeyProcess(const std::string& key, KeyProcess process);
  void UnRegisterKeyProcess(const std::string& key);
  void RemoveAllKeyProcess() { m_KeyProcess.clear(); }
  // Each "<key>" replaced by its process's text; none for none.
  std::optional<std::string> ProcessString(const std::optional<std::string>& rawValue);
  std::string Key2Value(const std::string& key) const;
  // Every run of digits, joined and read as a 32-bit integer; throws
  // std::invalid_argument without digits and std::out_of_range beyond.
  static int32_t ExtractNumbers(std::string_view input);

 private:
  std::string m_Builder;
  std::map<std::string, KeyProcess> m_KeyProcess;
};

}  // namespace ZorvFramework
