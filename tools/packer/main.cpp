// packer --content DIR --bake DIR --out DIR --state DIR [--jobs N]
//
// Packs content/ and the bakes into the app's assets folder. Fails, naming
// file and field, on a dangling name, a duplicate name or an unknown field.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "Engine/Core/Log.h"
#include "Packer.h"

int main(int argc, char** argv) {
  packer::Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const char* value = argv[i + 1];
    if (flag == "--content")
      options.content = value;
    else if (flag == "--bake")
      options.bake = value;
    else if (flag == "--out")
      options.out = value;
    else if (flag == "--state")
      options.state = value;
    else if (flag == "--jobs")
      options.jobs = unsigned(std::max(1, std::atoi(value)));
    else {
      std::fprintf(stderr, "packer: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (options.content.empty() || options.out.empty() || options.state.empty()) {
    std::fprintf(stderr, "usage: packer --content DIR --bake DIR --out DIR --state DIR [--jobs N]\n");
    return 2;
  }
  Kivra::Log::SetEcho(false);
  const auto start = std::chrono::steady_clock::now();
  packer::Report report = packer::Pack(options);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  for (auto& w : report.warnings) std::fprintf(stderr, "packer: warning: %s\n", w.c_str());
  for (auto& e : report.errors) std::fprintf(stderr, "packer: error: %s\n", e.c_str());
  if (!report.ok()) {
    std::fprintf(stderr, "packer: %zu error(s); nothing written\n", report.errors.size());
    return 1;
  }
  std::printf("packer: %d bundles (%d built), %d files (%d written) in %.0f ms\n", report.bundles, report.bundlesBuilt,
              report.files, report.filesWritten, ms);
  return 0;
}
