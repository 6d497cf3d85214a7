#pragma once
// The asset index: which asset names live in which bundle, what each bundle
// depends on, and each bundle's checksum, size and build time. One package
// per index file "asset_bindle_config.bin" (usually one top folder of
// bundles), stored as an MS-NRBF graph of the three records below.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Fields.h"

namespace ZorvFramework {

// The library the index's classes are recorded under.
inline constexpr const char* kAssetIndexLibrary =
    "ZorvFramework, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

struct ABUnit {
  std::string abName;
  std::vector<std::string> abDepends;  // empty is stored as null
  std::string md5;
  int64_t buildTime = 0;  // ticks: 100 ns since 0001-01-01
  int32_t fileSize = 0;
  KIVRA_FIELDS(ABUnit, abName, abDepends, md5, buildTime, fileSize)

  std::string ToString() const;
};

struct AssetData {
  std::string m_AssetName;
  int32_t m_AbIndex = 0;
  int16_t m_AssetType = 0;  // eResType: 0 a bundle, 1 an asset in one, 2 a scene in one
  KIVRA_FIELDS(AssetData, m_AssetName, m_AbIndex, m_AssetType)

  AssetData() = default;
  AssetData(std::string name, int16_t type, int32_t index)
      : m_AssetName(std::move(name)), m_AbIndex(index), m_AssetType(type) {}
  const std::string& assetName() const { return m_AssetName; }
  int32_t assetBundleIndex() const { return m_AbIndex; }
  int16_t assetType() const { return m_AssetType; }
};

class AssetDataPackage {
 public:
  // The stored form.
  struct SerializeData {
    std::string m_Key;
    std::vector<ABUnit> m_ABUnitArray;
    std::vector<AssetData> m_AssetDataArray;  // empty is stored as null
    int64_t m_BuildTime = 0;
    KIVRA_FIELDS(SerializeData, m_Key, m_ABUnitArray, m_AssetDataArray, m_BuildTime)
  };

  AssetDataPackage(const SerializeData& data, std::string folderPath);
  AssetDataPackage(std::string key, std::string exportPath, int64_t buildTime);

  const std::string& key() const { return m_Key; }
  int64_t buildTime() const { return m_BuildTime; }
  const std::string& exportPath() const { return m_ExportPath; }
  const std::string& folderPath() const { return m_FolderPath; }

  // Letter case ignored.
  const AssetData* GetAssetData(std::string_view name) const;
  bool AddAssetData(const AssetData& data);
  // The bundle's index; -1 for an empty name. A known name keeps its entry.
  int32_t AddAssetBundleName(const std::string& name, const std::vector<std::string>& depends, const std::string& md5,
                             int32_t fileSize, int64_t buildTime);
  const ABUnit* GetABUnit(std::string_view name) const;
  bool GetAssetBundleDepends(std::string_view name, std::vector<std::string>& depends) const;
  bool GetAssetBundleName(std::string_view assetName, int32_t index, std::string& name) const;
  bool GetAssetBundlePath(std::string_view assetName, std::string& path) const;
  int32_t GetAssetBundleIndex(std::string_view name) const;
  const std::vector<ABUnit>& GetAllABUnit() const { return m_ABUnitArray; }

  void SetSerizlizeData(const SerializeData& data);
  SerializeData GetSerializeData() const;
  bool LoadFromFile(const std::string& path);
  bool Save(const std::string& outFolder) const;
  void Dump() const;
  void Reset();

  // Registers the three stored classes with the binary format (done by
  // every read and write; writers of index files call it first).
  static void RegisterRecordClasses();
  // A stored package, or null with the reason: unreadable, of another class,
  // or naming a bundle outside the bundle folders or an index out of range.
  static std::shared_ptr<SerializeData> ReadFile(const std::string& path, std::string& why, bool& foreign);

 private:
  std::string m_Key;
  int64_t m_BuildTime = 0;
  std::string m_ExportPath;
  std::string m_FolderPath;
  std::vector<ABUnit> m_ABUnitArray;
  std::unordered_map<std::string, AssetData> m_AssetDataMap;
  std::vector<std::string> m_AssetOrder;  // map keys in the order added, for the stored form
};

}  // namespace ZorvFramework
