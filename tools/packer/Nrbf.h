#pragma once
// The asset index file (asset_bindle_config.bin): one package of bundles in
// the .NET remoting binary format, written by the framework's own writer so
// that the game reads exactly what the packer wrote; docs/assets.md lists the
// records byte by byte.
#include <cstdint>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"

namespace packer {

// The library record's name, the framework's.
inline constexpr const char* kIndexLibrary = ZorvFramework::kAssetIndexLibrary;

struct IndexUnit {
  std::string abName;
  std::vector<std::string> abDepends;  // written as null when empty
  std::string md5;
  int64_t buildTime = 0;  // ticks: 100 ns since 0001-01-01
  int32_t fileSize = 0;
};

struct IndexAsset {
  std::string name;
  int32_t abIndex = 0;
  int16_t type = 1;  // 0 a bundle, 1 an asset in a bundle
};

struct IndexPackage {
  std::string key;
  std::vector<IndexUnit> units;
  std::vector<IndexAsset> assets;  // written as null when empty, as are the units
  int64_t buildTime = 0;
};

std::string WriteIndex(const IndexPackage& package);

}  // namespace packer
