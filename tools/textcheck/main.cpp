// textcheck [--font FILE]... DIR
// Checks the text tables below DIR (see TextCheck.h) against the game's fonts,
// or against the fonts given. Prints one line per problem; exits 1 when there
// is any, 2 on bad usage.
//
// textcheck --key-list OUT DIR
// Writes DIR/keys.txt as the game's code includes it to OUT, which the build
// compiles the key enumeration from. OUT is left alone when it already holds
// that list, so that an untouched key list rebuilds nothing.

#include "TextCheck.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: textcheck [--font FILE]... DIR\n       textcheck --key-list OUT DIR\n";

int Report(const std::vector<tercet::textcheck::TextIssue>& issues, const std::filesystem::path& dir) {
  for (const auto& issue : issues) std::printf("%s\n", tercet::textcheck::Describe(issue).c_str());
  if (issues.empty()) return 0;
  std::fprintf(stderr, "textcheck: %zu problem(s) in %s\n", issues.size(), dir.c_str());
  return 1;
}

int WriteKeyList(const std::filesystem::path& out, const std::filesystem::path& dir) {
  std::vector<tercet::textcheck::TextIssue> issues;
  const auto keys = tercet::textcheck::ReadKeys(dir / "keys.txt", issues);
  if (!issues.empty()) return Report(issues, dir);
  const std::string source = tercet::textcheck::KeyListSource(keys);
  std::ostringstream old;
  if (std::ifstream in(out, std::ios::binary); in) old << in.rdbuf();
  if (old.str() == source) return 0;
  std::filesystem::create_directories(out.parent_path());
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << source;
  if (!file.flush()) {
    std::fprintf(stderr, "textcheck: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> fonts;
  std::filesystem::path dir, keyList;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc) {
      fonts.emplace_back(argv[++i]);
    } else if (arg == "--key-list" && i + 1 < argc && keyList.empty()) {
      keyList = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
      dir = arg;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (dir.empty() || (!keyList.empty() && !fonts.empty())) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (!keyList.empty()) return WriteKeyList(keyList, dir);
  if (fonts.empty()) fonts = tercet::textcheck::GameFonts();
  return Report(tercet::textcheck::CheckTextTables(dir, fonts), dir);
}
