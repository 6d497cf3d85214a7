#pragma once
// Files that lie either in the writable persistent folders or in the installed
// package. Here the package is the shipped assets folder: its entries are
// "assets/" followed by a path below that folder, and its files are plain
// files, so the paths it lists open like any other. Downloaded files (the
// search folders, the downloaded-resources folder first) win over shipped ones.
// Without a package every package call answers empty.
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

using ReadStream = std::unique_ptr<std::istream>;
using ByteArray = std::vector<uint8_t>;

class FileMgr : public TSingleton<FileMgr> {
 public:
  void OnSingletonInit() override;

  // Null for an empty path or a missing file.
  ReadStream OpenReadStream(std::string_view absFilePath);
  // A path inside a packed archive ("...apk/!/assets/..."): there is none on
  // this platform, so it logs "Can't Find File" and answers null.
  ReadStream OpenStreamInZip(std::string_view absPath);
  // The path of every package file whose entry name ends with `fileName`.
  void GetFileInInner(std::string_view fileName, std::vector<std::string>* outResult);

  // The first search folder holding `file`; "" when none does.
  std::string FindFilePathInExteral(std::string_view file);
  // The shipped file's path when it exists; null otherwise.
  std::optional<std::string> FindFilePathInternal(std::string_view file);
  std::optional<std::string> FindFilePath(std::string_view file);
  // A downloaded file, else a package entry (letter case ignored).
  bool FileExists(std::string_view fileRelativePath);
  // A package entry, letter case exact.
  bool FindResInAppInternal(std::string_view fileRelativePath);

  std::optional<ByteArray> ReadSync(std::string_view fileRelativePath);
  std::optional<ByteArray> ReadSyncExtenal(std::string_view fileRelativePath);
  std::optional<ByteArray> ReadSyncInternal(std::string_view fileRelativePath) {
    return ReadDataInAndriodApk(fileRelativePath);
  }
  std::optional<ByteArray> ReadSyncByAbsoluteFilePath(std::string_view absoluteFilePath);
  // A package entry's bytes; logs "can't open apk" or "Can't Find File".
  std::optional<ByteArray> ReadDataInAndriodApk(std::string_view fileRelativePath);

  void AddSearchPath(std::string dir) { m_SearchDirList.push_back(std::move(dir)); }
  void InitStreamingAssetPath();
  bool hasPackage() const { return !m_PackageRoot.empty(); }

 private:
  // The package file of an entry, letter case exact or not; "" when absent.
  std::string EntryPath(std::string_view entry, bool ignoreCase) const;

  std::vector<std::string> m_SearchDirList;
  std::string m_StreamingAssetsPath;
  std::string m_PackageRoot;  // the package folder; empty when it could not be opened
};

}  // namespace ZorvFramework
