#pragma once
// Where the update server is, and one package of bundles it serves: its
// name (which may hold "/"), its folder, and the file names and addresses
// derived from them.
#include <string>
#include <vector>

namespace ZorvFramework {

class ResUpdateConfig {
 public:
  // Roots for index files and single bundles, and for package archives.
  // Empty as shipped: the game opens no connection.
  static inline std::string RES_WEB_URL;
  static inline std::string ZIP_WEB_URL;
};

class ResPackage {
 public:
  // `relativePath` ends in "/" or is empty.
  ResPackage(std::string packageName, std::string relativePath);

  const std::string& packageName() const { return m_PackageName; }
  // "<relative path><package>/asset_bindle_config.bin"
  std::string configFile() const;
  // The name with "/" turned into "_", and ".zip".
  const std::string& zipFileName() const { return m_ZipFileName; }
  std::string zipUrl() const { return ResUpdateConfig::ZIP_WEB_URL + m_ZipFileName; }
  // The relative path and the package name up to its last "/".
  std::string relativeLocalParentFolder() const;
  std::string relativeLocalPackageFolder() const { return m_RelativePath + m_PackageName; }
  std::string GetABLocalRelativePath(const std::string& abName) const { return m_RelativePath + abName; }
  std::string GetAssetUrl(const std::string& assetName) const { return ResUpdateConfig::RES_WEB_URL + assetName; }

  // Bundles never to update.
  const std::vector<std::string>& updateBlackList() const { return m_UpdateBlackList; }
  void SetUpdateBlackList(std::vector<std::string> list) { m_UpdateBlackList = std::move(list); }

 private:
  std::string m_PackageName;
  std::string m_RelativePath;
  std::string m_ZipFileName;
  std::vector<std::string> m_UpdateBlackList;
};

}  // namespace ZorvFramework
