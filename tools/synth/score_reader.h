// What the readers of a score share: its words, key=value fields and the
// error that names a place. The parts of the format each have their own file:
// words.cpp, layer.cpp (instrument layers), pitch.cpp (pitches and chords),
// clip.cpp (a clip's notes, chords and accompaniment) and score.cpp (files).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "score.h"

namespace synth {

[[noreturn]] inline void Fail(const std::string& where, const std::string& message) {
  throw ScoreError(where + ": " + message);
}

// Splits on blanks; "..." keeps its blanks; a word starting with # starts a comment.
std::vector<std::string> SplitWords(const std::string& text, const std::string& where);
double Number(const std::string& text, const std::string& where, const std::string& what);

// key=value words after the positional ones; every key must be asked for.
class Params {
 public:
  Params(const Line& line, size_t from) : where_(line.where) {
    for (size_t i = from; i < line.words.size(); ++i) {
      const std::string& w = line.words[i];
      const size_t eq = w.find('=');
      if (eq == std::string::npos || eq == 0) {
        positional_.push_back(w);
      } else if (!values_.emplace(w.substr(0, eq), w.substr(eq + 1)).second) {
        Fail(where_, "\"" + w.substr(0, eq) + "\" given twice");
      }
    }
  }
  const std::vector<std::string>& Positional() const { return positional_; }
  bool Has(const std::string& key) const { return values_.contains(key); }
  double Get(const std::string& key, double fallback) {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    used_.insert(key);
    return Number(it->second, where_, key);
  }
  std::string Text(const std::string& key, const std::string& fallback) {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    used_.insert(key);
    return it->second;
  }
  void Done() const {
    for (const auto& [key, value] : values_)
      if (!used_.contains(key)) Fail(where_, "unknown field \"" + key + "\"");
  }

 private:
  std::string where_;
  std::map<std::string, std::string> values_;
  std::set<std::string> used_;
  std::vector<std::string> positional_;
};

// One "layer" line of an instrument.
Layer ParseLayer(const Line& line);
// A clip from its lines ("clip" first), once every instrument and phrase is known.
Clip ReadClip(Library& lib, const std::vector<Line>& lines);

}  // namespace synth
