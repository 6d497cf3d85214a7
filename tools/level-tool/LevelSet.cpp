/*
 * Reads and writes the text source of the level set and turns its lines into level records.
 * ReadSet picks out the family files and passes each to ReadSetFile, which parses every data line
 * into a SetLine; WriteSetFile prints the same fields in the order the reader expects. BuildLevel
 * then looks up the shape, lets BuildLayout place the cells, and adds either stored icons or seeds
 * with their group sizes. Failures are thrown as exceptions, so no half-read set is returned.
 */
#include "LevelSet.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace LevelTool {
namespace {

// "4,4,3" gives {4, 4, 3}. An item that does not begin with a number makes std::stoi throw, and
// ReadSetFile adds the path and line number to that message.
std::vector<int32_t> Numbers(const std::string& text) {
  std::vector<int32_t> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(std::stoi(item));
  return out;
}

std::string Join(const std::vector<int32_t>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out;
}

}  // namespace

std::string FileName(const std::string& family, int32_t level) { return family + std::to_string(level); }

SetFile ReadSetFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  SetFile set;
  set.family = path.stem().string();
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string comment;
    // The first '#' ends the data. The text after it is kept unchanged, leading space included, so
    // WriteSetFile can put it back behind its own "#".
    if (auto hash = line.find('#'); hash != std::string::npos) {
      comment = line.substr(hash + 1);
      line = line.substr(0, hash);
    }
    std::istringstream words(line);
    std::string number, layout, groups, seeds;
    // Blank and comment-only lines end here and are not stored, so they do not come back when the
    // set is written; only the header text can stand in for them.
    if (!(words >> number)) continue;
    try {
      if (!(words >> layout >> groups >> seeds)) throw std::runtime_error("expected: number layout groups seeds");
      SetLine l;
      l.level = std::stoi(number);
      l.layout = LayoutPlan::Parse(layout);
      if (groups[0] == '=')
        l.icons = groups.substr(1);
      else
        l.groups = Numbers(groups);
      if (seeds != "-") l.seeds = Numbers(seeds);
      l.comment = comment;
      set.lines.push_back(std::move(l));
    } catch (const std::exception& e) {
      throw std::runtime_error(path.string() + ":" + std::to_string(lineNo) + ": " + e.what());
    }
  }
  return set;
}

void WriteSetFile(const SetFile& set, const std::filesystem::path& path, const std::string& header) {
  std::ofstream out(path, std::ios::trunc);
  out << header;
  for (const auto& l : set.lines) {
    std::string line = std::to_string(l.level) + " " + l.layout.Text() + " " +
                       (l.icons.empty() ? Join(l.groups) : "=" + l.icons) + " " +
                       (l.seeds.empty() ? std::string("-") : Join(l.seeds));
    if (!l.comment.empty()) line += "  #" + l.comment;
    out << line << "\n";
  }
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<SetFile> ReadSet(const std::filesystem::path& dir) {
  std::vector<SetFile> sets;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (const auto stem = entry.path().stem().string();
        entry.path().extension() == ".txt" && stem.size() >= 5 && stem.ends_with("level"))
      sets.push_back(ReadSetFile(entry.path()));
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(sets.begin(), sets.end(), [](const SetFile& a, const SetFile& b) { return a.family < b.family; });
  return sets;
}

LevelInfo BuildLevel(const SetLine& line, const std::vector<Shape>& shapes) {
  const Shape* shape = FindShape(shapes, line.layout.shape);
  if (!shape) throw std::runtime_error("level " + std::to_string(line.level) + ": no shape " + line.layout.shape);
  LevelInfo info;
  info.level = line.level;
  info.real = line.level;
  info.layers = BuildLayout(*shape, line.layout);
  // Digits are handed out in the order the layers and their cells are walked, so "=112" gives the
  // first two cells group 1 and the third group 2. The count must match the layout exactly, which
  // catches a layout changed under its stored icons.
  if (!line.icons.empty()) {
    size_t j = 0;
    for (auto& [layer, cells] : info.layers)
      for (auto& cell : cells) {
        if (j >= line.icons.size()) throw std::runtime_error("level " + std::to_string(line.level) + ": too few icons");
        cell.group = line.icons[j++] - '0';
      }
    if (j != line.icons.size()) throw std::runtime_error("level " + std::to_string(line.level) + ": too many icons");
  }
  for (int32_t seed : line.seeds) {
    LevelSeed s;
    s.seed = seed;
    // Group numbers start at 1: groups 4,3 set group 1 to four triples and group 2 to three. Every
    // seed of the line gets the same sizes.
    for (size_t g = 0; g < line.groups.size(); ++g) s.groups.set(int32_t(g + 1), line.groups[g]);
    info.seeds.push_back(std::move(s));
  }
  return info;
}

}  // namespace LevelTool
