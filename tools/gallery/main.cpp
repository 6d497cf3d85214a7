// gallery OUT_DIR [LANGUAGE] [--size WIDTHxHEIGHT]
// Writes a PNG of each screen; exits 1 on a missing sprite or text, or on
// text that overflows its box, listing each.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Gallery.h"

int main(int argc, char** argv) {
  gallery::Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
        std::fprintf(stderr, "--size takes WIDTHxHEIGHT\n");
        return 2;
      }
    } else if (options.outDir.empty()) {
      options.outDir = arg;
    } else {
      options.language = arg;
    }
  }
  if (options.outDir.empty()) {
    std::fprintf(stderr, "usage: gallery OUT_DIR [LANGUAGE] [--size WIDTHxHEIGHT]\n");
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.outDir, ec);

  gallery::Gallery g(options);
  if (g.Start())
    for (const auto& shot : gallery::Shots()) g.Take(shot);
  for (const auto& fault : g.faults()) std::fprintf(stderr, "%s\n", fault.c_str());
  std::printf("%zu shots, %zu faults, in %s\n", gallery::Shots().size(), g.faults().size(), options.outDir.c_str());
  return g.faults().empty() ? 0 : 1;
}
