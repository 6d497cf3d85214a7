#pragma once
// Places on the device and the string helpers that cut and join paths.
//
// The shipped `assets/` folder stands in for the installed package: it is the
// streaming-assets root. Persistent data lives in the user's data folder. The
// root folders are worked out once per engine (tests start engines on other
// folders) and end in "/".
#include <string>
#include <string_view>
#include <vector>

namespace ZorvFramework {

class PathHelper {
 public:
  static const std::string& persistentDataPath();
  static const std::string& streamingAssetsPath();
  // Downloaded resources ("Res/"), the hot update's download cache
  // ("Download/") and photos; each made on first use.
  static const std::string& persistentDataPath4Res();
  static const std::string& persistentDownloadCachePath();
  // Ends in a backslash, an ordinary file-name character here: names joined
  // to it form files directly in the persistent folder.
  static const std::string& persistentDataPath4Photo();

  // The persistent path followed by `subFolder`, made when missing.
  static std::string GetPersistentPath(std::string_view subFolder);
  // The downloaded copy when there is one, else the shipped file.
  static std::string GetResPathInPersistentOrStream(std::string_view relativePath);
  // A bundle's file; "" (and a log line) for a name that would leave the
  // bundle folders: absolute, or with a ".." part. Such names can come from
  // a downloaded index.
  static std::string AssetsBundleName2Path(std::string_view name);
  static std::string AssetBundleName2PersistPath(std::string_view name);
  static bool IsSafeRelativePath(std::string_view name);
  // The shipped bundle folder removed wherever it occurs.
  static std::string AssetsBundlePath2Name(std::string_view absPath);
  // The shipped bundle folder: streaming assets + "export_bundles/".
  static std::string assetsBundleExportPath();

  // Cut at the last "/" `floor` times.
  static std::string GetParentDir(std::string_view dir, int floor);
  // Every file named exactly `fileName` in `dirName` and below: a folder's
  // files before its sub-folders, each level in name order.
  static void GetFileInFolder(const std::string& dirName, std::string_view fileName,
                              std::vector<std::string>* outResult);
  static void GetFolderInFolder(const std::string& dirName, std::string_view fileName,
                                std::vector<std::string>* outResult);
  // The text before the last "." unless that "." is the first character.
  static std::string FileNameWithoutSuffix(std::string_view name);
  static std::string PathFixSplash(std::string_view path);
  static std::string PathLastFolderName(std::string_view fullPath);
  static std::string GetFolderPath(std::string_view filePath);
  static std::string GetResourcePath();
  // From the first "Assets/" on; after the first "Resources/" or
  // "StreamingAssets/". An empty path logs "path is empty" and gives "".
  static std::string GetAssetsRelatedPath(std::string_view path);
  static std::string GetResourcesRelatedPath(std::string_view path);
  static std::string GetStreamingAssetsRelatedPath(std::string_view path);
};

}  // namespace ZorvFramework
