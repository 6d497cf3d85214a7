// textcheck [--font FILE]... DIR
// Checks the text tables below DIR (see TextCheck.h) against the game's fonts,
// or against the fonts given. Prints one line per problem; exits 1 when there
// is any, 2 on bad usage.

#include "TextCheck.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> fonts;
  std::filesystem::path dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc) {
      fonts.emplace_back(argv[++i]);
    } else if (!arg.empty() && arg[0] != '-' && dir.empty()) {
      dir = arg;
    } else {
      std::fprintf(stderr, "usage: textcheck [--font FILE]... DIR\n");
      return 2;
    }
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: textcheck [--font FILE]... DIR\n");
    return 2;
  }
  if (fonts.empty()) fonts = tercet::textcheck::GameFonts();

  const auto issues = tercet::textcheck::CheckTextTables(dir, fonts);
  for (const auto& issue : issues) std::printf("%s\n", tercet::textcheck::Describe(issue).c_str());
  if (!issues.empty()) {
    std::fprintf(stderr, "textcheck: %zu problem(s) in %s\n", issues.size(), dir.c_str());
    return 1;
  }
  return 0;
}
