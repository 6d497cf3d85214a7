#pragma once
// The asset index file (asset_bindle_config.bin): one package of bundles in
// the .NET remoting binary format, as the framework's index reader expects.
// Only the records this one object graph needs are written; docs/assets.md
// lists them byte by byte.
#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// The library record's name: the framework's reader asks for the same.
inline constexpr const char* kIndexLibrary = "ZorvFramework, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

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
  std::vector<IndexAsset> assets;  // written as null when empty
  int64_t buildTime = 0;
};

std::string WriteIndex(const IndexPackage& package);

}  // namespace packer
