#pragma once
// Every loaded index package, and the active ones searched for assets (all
// but the language packages of other languages). Lookups search the active
// packages from the last loaded to the first.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class AssetDataTable : public TSingleton<AssetDataTable> {
 public:
  using Package = std::shared_ptr<AssetDataPackage>;

  // Adds the package of an index file; an unreadable or damaged one is
  // logged and skipped. Of two with one key, the later build time stays
  // (the one read last on a tie).
  void LoadPackageFromFile(const std::string& path);
  void Reset();
  // Keeps active the packages without "i18res" in their key and those of
  // this language ("[EN]").
  void SetI18NRes(std::string_view key);

  const AssetData* GetAssetData(std::string_view assetName) const;
  std::optional<std::string> GetAssetBundleName(std::string_view assetName, int32_t index) const;
  std::vector<std::string> GetAllDependenciesByUrl(std::string_view url) const;
  std::optional<std::string> GetAssetBundlePath(std::string_view assetName) const;
  const ABUnit* GetABUnit(std::string_view name) const;
  std::vector<ABUnit> GetAllABUnit() const;
  Package GetAssetDataPackage(std::string_view key) const;

  // Build side: adds a bundle to the package its name belongs to, made when
  // missing; -1 when no package can be named.
  int32_t AddAssetBundleName(const std::string& name, const std::vector<std::string>& depends, const std::string& md5,
                             int32_t fileSize, int64_t buildTime, Package* package = nullptr);
  bool AddAssetData(std::string_view key, const AssetData& data);
  void Save(const std::string& outFolder) const;
  void Dump() const;
  void SetAllAssetDataPackages(const AssetDataTable& other) {
    m_ActiveAssetDataPackages = other.m_AllAssetDataPackages;
  }
  // True when some bundle depends on itself through others (logged).
  bool CheckCircleDepends() const;

  // "ui/i18res/en/texts" is keyed "ui/i18res/[en]" with the path "ui/i18res/en".
  static void GetPackageKeyFromABName(std::string_view name, std::string& key, std::string& path);

  const std::vector<Package>& allAssetDataPackages() const { return m_AllAssetDataPackages; }
  const std::vector<Package>& activeAssetDataPackages() const { return m_ActiveAssetDataPackages; }

 private:
  std::vector<Package> m_ActiveAssetDataPackages;
  std::vector<Package> m_AllAssetDataPackages;
};

// Bundles of a new table that an old one lacks (when asked) or holds in an
// older, different form.
class ABUnitHelper {
 public:
  static std::optional<std::vector<ABUnit>> CalculateLateList(const AssetDataTable* oldData,
                                                              const AssetDataTable* newData, bool addNew);
};

// Build-side helpers.
class AssetTableUtils {
 public:
  static std::string AssetPath2Name(std::string_view path);
};

struct DependTree {
  std::string abName;
  std::vector<std::string> parentDepends;
  std::vector<std::string> childDepends;
};

}  // namespace ZorvFramework
