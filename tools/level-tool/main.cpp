// level-tool: the level set's generator, packer, prover and viewer.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Value.h"
#include "GameScripts/Utilities/LevelUtilities.h"
#include "Generate.h"
#include "LevelSet.h"
#include "Sheet.h"
#include "Verify.h"

namespace fs = std::filesystem;
using namespace LevelTool;

namespace {

const char* kUsage =
    "usage: level-tool <command> [options]\n"
    "  generate [--levels DIR] [--docs FILE] [--daily FILE] [--jobs N] [--only LEVEL]\n"
    "  catalog  [--levels DIR] [--jobs N]\n"
    "  pack     --levels DIR --settings FILE --out DIR [--stamp FILE]\n"
    "  verify   --settings FILE [--jobs N] PATH...   packed files, folders of them, or .json records\n"
    "  dump     --settings FILE DIR\n"
    "  sheet    --settings FILE DIR OUT.png [--family NAME] [--from N] [--to N] [--columns N] [--cell PX]\n";

struct Args {
  std::map<std::string, std::string> options;
  std::vector<std::string> positional;
  std::string Get(const std::string& key, const std::string& fallback = "") const {
    auto it = options.find(key);
    return it == options.end() ? fallback : it->second;
  }
};

// Starts at 2 to skip the program and the command. An option takes the next word whatever it looks
// like, a repeated one keeps its last value, and a trailing "--x" with nothing after it becomes
// positional.
Args Parse(int argc, char** argv) {
  Args a;
  for (int i = 2; i < argc; ++i) {
    std::string s = argv[i];
    if (s.rfind("--", 0) == 0 && i + 1 < argc)
      a.options[s.substr(2)] = argv[++i];
    else
      a.positional.push_back(s);
  }
  return a;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The parser's error text is appended to the message, so malformed JSON and a missing key can be
// told apart. Any failure throws, and main turns that into exit code 2.
std::string LevelKey(const Args& args) {
  const auto path = args.Get("settings");
  if (path.empty()) throw std::runtime_error("--settings is needed for the level-file key");
  std::string error;
  auto settings = Kivra::Json::Parse(ReadText(path), &error);
  const Kivra::Value* key = settings ? settings->Find("levelFileKey") : nullptr;
  if (!key || !key->IsString()) throw std::runtime_error(path + ": no \"levelFileKey\" " + error);
  return key->AsString();
}

// A packed level's name splits into its family and number.
bool SplitName(const std::string& name, std::string& family, int32_t& number) {
  // The pattern is anchored at both ends: "Diff_level12" gives "Diff_level" and 12, while
  // "level12.json" does not match. On a mismatch the outputs stay untouched, which the sort in
  // LevelFiles relies on for its defaults.
  static const std::regex pattern("^(.*level)([0-9]+)$");
  std::smatch m;
  if (!std::regex_match(name, m, pattern)) return false;
  family = m[1];
  number = std::stoi(m[2]);
  return true;
}

// Folders are read one level deep and filtered by name, but a path given directly is taken as it
// is, so .json records have to be named one by one and a missing file only shows up when loaded.
std::vector<fs::path> LevelFiles(const std::vector<std::string>& paths) {
  std::vector<fs::path> out;
  for (const auto& p : paths) {
    if (fs::is_directory(p)) {
      for (const auto& e : fs::directory_iterator(p)) {
        std::string family;
        int32_t n;
        if (e.is_regular_file() && SplitName(e.path().filename().string(), family, n)) out.push_back(e.path());
      }
    } else {
      out.push_back(p);
    }
  }
  // Directory iteration has no fixed order, so sorting makes the output repeatable. Stems are
  // compared, which lets "level12.json" sort as level 12.
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
    std::string fa, fb;
    int32_t na = 0, nb = 0;
    SplitName(a.stem().string(), fa, na);
    SplitName(b.stem().string(), fb, nb);
    const bool pa = fa == "level", pb = fb == "level";
    // pb and pa are swapped on purpose: false sorts before true, so plain "level" files come
    // first, then the other families by name, each in ascending number. MarkSharedLayouts then
    // blames the later plain level.
    return std::tie(pb, fa, na) < std::tie(pa, fb, nb);
  });
  return out;
}

// The record of a packed file, or of a plain JSON one (fixtures).
LevelInfo Load(const fs::path& path, const std::string& key) {
  if (path.extension() == ".json") {
    std::string error;
    auto info = LevelUtilities::FromJson(ReadText(path), &error);
    if (!info) throw std::runtime_error(path.string() + ": " + error);
    return *info;
  }
  auto bytes = LevelUtilities::ReadFileBytes(path);
  auto info = bytes ? LevelUtilities::DecryptLevelData(*bytes, key) : std::nullopt;
  if (!info) throw std::runtime_error(path.string() + ": does not decrypt or parse");
  return *info;
}

int Pack(const Args& args) {
  const fs::path levels = args.Get("levels"), out = args.Get("out");
  if (levels.empty() || out.empty()) throw std::runtime_error("pack needs --levels and --out");
  const auto key = LevelKey(args);
  // The key and the shapes are read before the output folder is touched, so a failure in either
  // leaves the earlier pack in place.
  const auto shapes = LoadShapes(levels / "shapes.txt");
  fs::create_directories(out);
  // Files of levels no longer in the set must not linger.
  for (const auto& e : fs::directory_iterator(out)) {
    std::string family;
    int32_t n;
    // Only names that split as level files are removed; anything else in the folder stays.
    if (e.is_regular_file() && SplitName(e.path().filename().string(), family, n)) fs::remove(e.path());
  }
  int32_t files = 0;
  for (const auto& set : ReadSet(levels))
    for (const auto& line : set.lines) {
      LevelUtilities::WriteLevelFile(BuildLevel(line, shapes), out / FileName(set.family, line.level), key);
      ++files;
    }
  // The copy drops the .json extension. Its name does not match the level pattern, so the clearing
  // above leaves an older copy behind and overwriting must be allowed.
  fs::copy_file(levels / "DifficultyLevel_config.json", out / "DifficultyLevel_config",
                fs::copy_options::overwrite_existing);
  // Written last, so a pack that throws midway does not refresh the stamp.
  if (auto stamp = args.Get("stamp"); !stamp.empty())
    std::ofstream(stamp, std::ios::trunc) << files << " level files\n";
  std::printf("packed %d level files into %s\n", files, out.c_str());
  return 0;
}

int Verify(const Args& args) {
  // The key is fetched up front, so --settings is required even when only .json records are
  // checked.
  const auto key = LevelKey(args);
  const auto files = LevelFiles(args.positional);
  if (files.empty()) throw std::runtime_error("no level files to verify");
  const int jobs = std::max(1, std::stoi(args.Get("jobs", "3")));
  const auto started = std::chrono::steady_clock::now();
  // Both vectors get their full size before the threads start. Each worker writes only to the
  // slots of the indices it drew, so no lock is needed and nothing reallocates.
  std::vector<LevelCheck> checks(files.size());
  std::vector<std::string> layouts(files.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // The atomic increment hands each index to one worker; a worker stops once its index passes
    // the end.
    for (size_t i; (i = next++) < files.size();) {
      const auto name = files[i].stem().string();
      // An exception leaving a thread would end the process, so a file that fails to load becomes
      // an error on its own entry. Its layout stays empty, and MarkSharedLayouts skips it.
      try {
        const LevelInfo info = Load(files[i], key);
        checks[i] = CheckLevel(name, info);
        layouts[i] = Fingerprint(info.layers);
      } catch (const std::exception& e) {
        checks[i].name = name;
        checks[i].errors.push_back(e.what());
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t) threads.emplace_back(work);
  // All workers must be done before the results are compared and summed.
  for (auto& t : threads) t.join();

  MarkSharedLayouts(checks, layouts);

  int64_t deals = 0, proven = 0;
  int32_t bad = 0;
  // A file rejected before solving adds no deals, so "unproven" can be 0 while files still have
  // errors; the exit code follows the files, not the deals.
  for (const auto& c : checks) {
    deals += c.deals;
    proven += c.proven;
    if (!c.errors.empty()) ++bad;
    for (const auto& e : c.errors) std::printf("%s: %s\n", c.name.c_str(), e.c_str());
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "verified %zu level files: %lld deals, %lld proven winnable with six slots, %lld unproven; %d files with errors "
      "(%.1f s)\n",
      files.size(), (long long)deals, (long long)proven, (long long)(deals - proven), bad, secs);
  return bad == 0 ? 0 : 1;
}

// Prints one JSON object per line, in the order LevelFiles gives. The first unreadable file throws
// and ends the dump, unlike Verify, which carries on.
int Dump(const Args& args) {
  const auto key = LevelKey(args);
  if (args.positional.empty()) throw std::runtime_error("dump needs a folder");
  for (const auto& path : LevelFiles(args.positional)) {
    const auto info = Load(path, key);
    std::printf("{\"name\":\"%s\",\"info\":%s}\n", path.stem().c_str(), LevelUtilities::ToJson(info).c_str());
  }
  return 0;
}

int Sheet(const Args& args) {
  const auto key = LevelKey(args);
  if (args.positional.size() != 2) throw std::runtime_error("sheet needs a folder and a PNG");
  const auto family = args.Get("family", "level");
  const int from = std::stoi(args.Get("from", "1")), to = std::stoi(args.Get("to", "48"));
  std::vector<std::pair<std::string, LevelInfo>> levels;
  for (const auto& path : LevelFiles({args.positional[0]})) {
    std::string f;
    int32_t n;
    // The full file name is split, so names with an extension are skipped. The family must match
    // whole, as in "Diff_level", and both ends of the range are included.
    if (!SplitName(path.filename().string(), f, n) || f != family || n < from || n > to) continue;
    levels.emplace_back(path.filename().string(), Load(path, key));
  }
  if (levels.empty()) throw std::runtime_error("no " + family + " files in that range");
  DrawSheet(levels, args.positional[1], std::stoi(args.Get("columns", "8")), std::stod(args.Get("cell", "200")));
  std::printf("drew %zu levels to %s\n", levels.size(), args.positional[1].c_str());
  return 0;
}

}  // namespace

// Exit code 2 stands for wrong usage or a thrown error, including a number option that std::stoi
// cannot read. Otherwise the command's own result is returned, such as 1 from Verify when a file
// has errors.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string command = argv[1];
  const Args args = Parse(argc, argv);
  try {
    if (command == "generate") {
      GenerateOptions o;
      // These defaults are relative paths, so they resolve against the working directory.
      o.levelsDir = args.Get("levels", "content/levels");
      o.docsFile = args.Get("docs", "docs/levels.md");
      o.dailyHeader = args.Get("daily", "src/GameScripts/Rules/DailyHardLevels.h");
      o.jobs = std::stoi(args.Get("jobs", "3"));
      o.only = std::stoi(args.Get("only", "0"));
      return Generate(o);
    }
    if (command == "catalog")
      return PrintCatalog(args.Get("levels", "content/levels"), std::stoi(args.Get("jobs", "3")));
    if (command == "pack") return Pack(args);
    if (command == "verify") return Verify(args);
    if (command == "dump") return Dump(args);
    if (command == "sheet") return Sheet(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "level-tool %s: %s\n", command.c_str(), e.what());
    return 2;
  }
  // Reached only when no command matched, since each branch above returns.
  std::fputs(kUsage, stderr);
  return 2;
}
