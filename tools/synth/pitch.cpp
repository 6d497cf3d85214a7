/*
 * Translates the note and chord names of a score into numbers. ParsePitch yields a MIDI note with
 * its octave, while ParseChord yields pitch classes from 0 to 11 and semitone steps above the
 * root. Both throw ScoreError quoting the whole name unless all of it can be read.
 */
#include <cctype>
#include <map>

#include "score.h"

namespace synth {

// c4 gives 12 * (4 + 1) + 0 = 60 and a4 gives 69. The octave is a single digit.
int ParsePitch(const std::string& name) {
  static const int kClasses[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') throw ScoreError("\"" + name + "\" is not a pitch");
  int pc = kClasses[name[0] - 'a'];
  size_t i = 1;
  // The accidental is not wrapped, so it may cross the octave: cb4 is 59 and b#3 is 60. In bb3 the
  // first b is the note and the second the flat, giving 58.
  if (name[i] == '#')
    ++pc, ++i;
  else if (name[i] == 'b' && i + 1 < name.size())
    --pc, ++i;
  if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
    throw ScoreError("\"" + name + "\" is not a pitch");
  return 12 * (name[i] - '0' + 1) + pc;
}

Chord ParseChord(const std::string& symbol) {
  // A ninth is stored as 2, not 14, so the intervals need not rise.
  static const std::map<std::string, std::vector<int>> kQualities = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},     {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},   {"6", {0, 4, 7, 9}},        {"m6", {0, 3, 7, 9}},     {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},     {"7sus4", {0, 5, 7, 10}},   {"add9", {0, 4, 7, 2}},   {"madd9", {0, 3, 7, 2}},
      {"9", {0, 4, 7, 10, 2}}, {"maj9", {0, 4, 7, 11, 2}}, {"m9", {0, 3, 7, 10, 2}}, {"dim", {0, 3, 6}},
      {"aug", {0, 4, 8}}};
  auto pitchClass = [&](const std::string& text, size_t& i) {
    static const int kClasses[] = {9, 11, 0, 2, 4, 5, 7};
    if (i >= text.size() || text[i] < 'A' || text[i] > 'G') throw ScoreError("\"" + symbol + "\" is not a chord");
    int pc = kClasses[text[i++] - 'A'];
    if (i < text.size() && text[i] == '#')
      ++pc, ++i;
    else if (i < text.size() && text[i] == 'b')
      --pc, ++i;
    // Wraps Cb from -1 to 11 and B# from 12 to 0.
    return (pc + 12) % 12;
  };
  Chord c;
  size_t i = 0;
  c.root = pitchClass(symbol, i);
  // F#m7/C# gives root 6, quality m7 and bass 1. Without a slash the bass equals the root.
  const size_t slash = symbol.find('/', i);
  const std::string quality = symbol.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
  const auto it = kQualities.find(quality);
  if (it == kQualities.end()) throw ScoreError("\"" + symbol + "\" is not a chord");
  c.intervals = it->second;
  c.bass = c.root;
  if (slash != std::string::npos) {
    size_t j = slash + 1;
    c.bass = pitchClass(symbol, j);
    if (j != symbol.size()) throw ScoreError("\"" + symbol + "\" is not a chord");
  }
  return c;
}

}  // namespace synth
