/*
 * Cuts score lines into words and turns words into numbers, failing with the given place when a
 * quote stays open or a number is malformed.
 */
#include <cctype>
#include <charconv>
#include <cmath>

#include "score_reader.h"

namespace synth {

std::vector<std::string> SplitWords(const std::string& text, const std::string& where) {
  std::vector<std::string> words;
  std::string word;
  // pending records that a quote opened in this word, so "" still counts as a word although it is
  // empty.
  bool quoted = false, pending = false;
  for (char c : text) {
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        word += c;
    } else if (c == '#' && word.empty() && !pending) {
      break;  // a comment; "#" inside a word is a sharp
    } else if (c == '"') {
      quoted = pending = true;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (pending || !word.empty()) words.push_back(std::move(word));
      word.clear();
      pending = false;
    } else {
      word += c;
    }
  }
  if (quoted) Fail(where, "unclosed quote");
  if (pending || !word.empty()) words.push_back(std::move(word));
  return words;
}

double Number(const std::string& text, const std::string& where, const std::string& what) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops early at "4x" without an error and accepts "inf"; the last two tests refuse
  // these.
  if (ec != std::errc() || ptr != end || !std::isfinite(value))
    Fail(where, what + " needs a number, not \"" + text + "\"");
  return value;
}

}  // namespace synth
