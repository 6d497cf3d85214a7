#pragma once
// The asset packer: content/ and the bakes in, build/app/assets out
// (docs/assets.md). Incremental: each bundle is rebuilt only when what goes
// into it changed, and a file is rewritten only when its bytes would differ.
// Reproducible: the same inputs give the same bytes, except the build times in
// the indexes, which are when a bundle last changed (or SOURCE_DATE_EPOCH).
#include <filesystem>
#include <string>
#include <vector>

namespace packer {

struct Options {
  std::filesystem::path content;  // content/
  std::filesystem::path bake;     // where art, audio and levels are baked
  std::filesystem::path out;      // build/app/assets
  std::filesystem::path state;    // the packer's own memory between runs
  unsigned jobs = 3;
};

struct Report {
  std::vector<std::string> errors;  // each names a file and a field; nothing is written when any
  std::vector<std::string> warnings;
  int bundles = 0, bundlesBuilt = 0;
  int files = 0, filesWritten = 0;  // built-in resources and indexes
  bool ok() const { return errors.empty(); }
};

Report Pack(const Options& options);

}  // namespace packer
