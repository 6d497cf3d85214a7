/*
 * Gathers the score files of a folder into one Library in two passes. ParseScore splits a text
 * into words and blocks, keeping instruments parsed but phrases and clips as raw lines;
 * FinishLibrary then reads the clips, so a clip may use an instrument or phrase defined further
 * down or in a later file. LoadScores runs both, calling FinishLibrary once after the last text.
 */
#include "score.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "score_reader.h"

namespace synth {

void ParseScore(const std::string& text, const std::string& origin, Library& lib) {
  std::vector<Line> lines;
  std::istringstream in(text);
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string where = origin + ":" + std::to_string(number);
    std::vector<std::string> words = SplitWords(raw, where);
    if (!words.empty()) lines.push_back({std::move(words), where});
  }
  for (size_t i = 0; i < lines.size();) {
    // A block runs from its head to the next line that starts with a top-level word; indentation
    // plays no part, and blank or comment lines were dropped above.
    size_t end = i + 1;
    auto topLevel = [](const Line& l) {
      const std::string& w = l.words[0];
      return w == "instrument" || w == "phrase" || w == "clip";
    };
    while (end < lines.size() && !topLevel(lines[end])) ++end;
    const Line& head = lines[i];
    const std::string& key = head.words[0];
    if (!topLevel(head)) Fail(head.where, "expected instrument, phrase or clip");
    if (head.words.size() < 2) Fail(head.where, key + " needs a name");
    const std::string& name = head.words[1];
    if (key == "instrument") {
      Instrument inst{name, head.where, {}};
      if (head.words.size() != 2) Fail(head.where, "an instrument's layers go on the lines below it");
      for (size_t j = i + 1; j < end; ++j) {
        if (lines[j].words[0] != "layer") Fail(lines[j].where, "an instrument holds layer lines");
        inst.layers.push_back(ParseLayer(lines[j]));
      }
      if (inst.layers.empty()) Fail(head.where, "an instrument needs a layer");
      const auto [it, added] = lib.instruments.emplace(name, std::move(inst));
      if (!added) Fail(head.where, "instrument \"" + name + "\" is already defined at " + it->second.where);
    } else if (key == "phrase") {
      std::vector<Line> body;
      // Bars written on the head line become the body's first line, so "phrase p c4 d4" gives the
      // same words as the bars put one line below.
      if (head.words.size() > 2) body.push_back({{head.words.begin() + 2, head.words.end()}, head.where});
      body.insert(body.end(), lines.begin() + static_cast<long>(i) + 1, lines.begin() + static_cast<long>(end));
      if (body.empty()) Fail(head.where, "a phrase needs bars");
      if (!lib.phrases.emplace(name, std::move(body)).second)
        Fail(head.where, "phrase \"" + name + "\" is already defined");
    } else {
      lib.clipSources.emplace_back(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(end));
    }
    i = end;
  }
}

void FinishLibrary(Library& lib) {
  std::map<std::string, std::string> seen;
  for (const auto& source : lib.clipSources) {
    Clip clip = ReadClip(lib, source);
    const auto [it, added] = seen.emplace(clip.name, clip.where);
    if (!added) Fail(clip.where, "clip \"" + clip.name + "\" is already defined at " + it->second);
    lib.clips.push_back(std::move(clip));
  }
  lib.clipSources.clear();
}

Library LoadScores(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().extension() == ".score") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the order of clips, and which of two duplicates
  // gets blamed, the same on each run.
  std::sort(files.begin(), files.end());
  if (files.empty()) throw ScoreError(dir.string() + ": no .score files");
  Library lib;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on in, not text: an empty file sets failbit on text alone and passes as a score
    // without lines, while a failed open shows on in.
    if (!in) throw ScoreError(file.string() + ": cannot read");
    ParseScore(text.str(), file.filename().string(), lib);
  }
  FinishLibrary(lib);
  return lib;
}

}  // namespace synth
