// The asset index arrives in downloads too: any bytes either read as a
// package whose names and indexes were all checked, or are refused.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Kivra::Engine* engine = [] {
    Kivra::Log::SetEcho(false);
    return new Kivra::Engine();
  }();
  (void)engine;
  static const std::string path = "/tmp/tercet-fuzz-index-" + std::to_string(getpid());
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  std::string why;
  bool foreign = false;
  auto package = ZorvFramework::AssetDataPackage::ReadFile(path, why, foreign);
  if (package)
    for (auto& asset : package->m_AssetDataArray)
      if (asset.m_AbIndex < 0 || size_t(asset.m_AbIndex) >= package->m_ABUnitArray.size()) __builtin_trap();
  return 0;
}
