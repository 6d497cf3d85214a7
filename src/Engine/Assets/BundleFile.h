#pragma once
// The bundle file: named entries back to back, then an index of them. The
// engine reads it; the packer writes it. docs/assets.md gives the layout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Value.h"

namespace Kivra {

struct BundleEntry {
  std::string name;  // as authored; looked up case-insensitively
  AssetKind kind = AssetKind::Binary;
  uint64_t offset = 0;
  uint32_t size = 0;
  uint32_t crc = 0;
  Value meta;  // per kind: a sprite's rectangle, a clip's length...
};

struct BundleIndex {
  std::string name;
  std::vector<std::string> dependencies;
  std::vector<BundleEntry> entries;  // sorted by AssetKey(name)
  uint64_t fileSize = 0;

  const BundleEntry* Find(std::string_view name) const;
};

// Each answers false with an error that names the file when it is missing,
// truncated or damaged; none throws.
bool ReadBundleIndex(const std::string& path, BundleIndex& out, std::string* error);
bool ReadBundleEntry(const std::string& path, const BundleEntry& entry, std::string& out, std::string* error);

struct BundleItem {
  std::string name;
  AssetKind kind = AssetKind::Binary;
  Value meta;
  std::string payload;
};
// The whole file. Items are sorted by key, so the order given does not matter
// and the same items always give the same bytes.
std::string WriteBundle(std::string_view bundleName, const std::vector<std::string>& dependencies,
                        std::vector<BundleItem> items);

uint32_t Crc32(std::string_view bytes);

}  // namespace Kivra
