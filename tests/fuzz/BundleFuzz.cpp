// A bundle file is read from disk as it lies: its index and then every entry
// it names, however damaged. Reading answers false; it never crashes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Assets/BundleFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/tercet-fuzz-bundle-" + std::to_string(getpid());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  Kivra::BundleIndex index;
  std::string error;
  if (!Kivra::ReadBundleIndex(path, index, &error)) return 0;
  std::string bytes;
  for (const auto& entry : index.entries) Kivra::ReadBundleEntry(path, entry, bytes, &error);
  index.Find("a");
  return 0;
}
