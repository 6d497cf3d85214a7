/*
 * Turns relative names into files and reads them whole, trying the search folders before the
 * shipped package folder. OnSingletonInit has to run first: it adds the first search folder and
 * sets the package root that the package lookups depend on. An empty root switches those lookups
 * off, apart from FindFilePathInternal, which joins the streaming path directly.
 */
#include "ZorvFramework/Scripts/Tools/IO/FileMgr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace fs = std::filesystem;

namespace ZorvFramework {

namespace {
constexpr std::string_view kEntryPrefix = "assets/";

// Null means the file could not be opened; an empty file gives an empty array instead.
std::optional<ByteArray> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  ByteArray bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return bytes;
}

// Collects pairs of entry name and disk path, depth first. A linked file is listed, but a linked
// folder is not entered, so a link pointing back up cannot make the recursion endless.
void ListEntries(const fs::path& dir, const std::string& entry, std::vector<std::pair<std::string, std::string>>& out) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(*it);
  // Directory iteration has no defined order; sorting makes the listing repeatable.
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.path() < b.path(); });
  for (auto& e : entries) {
    const std::string name = entry + e.path().filename().string();
    if (e.is_regular_file(ec))
      out.emplace_back(name, e.path().string());
    else if (e.is_directory(ec) && !e.is_symlink(ec))
      ListEntries(e.path(), name + "/", out);
  }
}
}  // namespace

void FileMgr::OnSingletonInit() {
  // Added before any AddSearchPath call made after start-up, so downloaded resources win over
  // folders added later.
  m_SearchDirList.push_back(PathHelper::persistentDataPath4Res());
  InitStreamingAssetPath();
}

// Can run again to pick up a changed assets folder. The streaming path is kept even when the
// folder is missing; only the root is cleared.
void FileMgr::InitStreamingAssetPath() {
  m_StreamingAssetsPath = PathHelper::streamingAssetsPath();
  std::error_code ec;
  if (fs::is_directory(m_StreamingAssetsPath, ec)) {
    m_PackageRoot = m_StreamingAssetsPath;
  } else {
    m_PackageRoot.clear();
    Kivra::Log::Error("FileMgr OnSingletonInit==》no package at " + m_StreamingAssetsPath);
  }
}

ReadStream FileMgr::OpenReadStream(std::string_view absFilePath) {
  if (absFilePath.empty()) return nullptr;
  // Tested before the existence check, so a path into an archive gets the log line, while a plain
  // missing file answers null silently.
  if (absFilePath.find(".apk/") != std::string_view::npos || absFilePath.find(".obb/") != std::string_view::npos)
    return OpenStreamInZip(absFilePath);
  if (!IOHelper::IsFileExist(absFilePath)) return nullptr;
  auto in = std::make_unique<std::ifstream>(std::string(absFilePath), std::ios::binary);
  if (!*in) return nullptr;
  return in;
}

ReadStream FileMgr::OpenStreamInZip(std::string_view absPath) {
  Kivra::Log::Error(Kivra::Format("Can't Find File {0}", absPath));
  return nullptr;
}

// Appends to the list without clearing it, and walks the whole package on each call. The suffix
// test ignores folder and name borders: "a.txt" also matches "assets/data.txt".
void FileMgr::GetFileInInner(std::string_view fileName, std::vector<std::string>* outResult) {
  if (!outResult || m_PackageRoot.empty()) return;
  std::vector<std::pair<std::string, std::string>> entries;
  ListEntries(m_PackageRoot, std::string(kEntryPrefix), entries);
  for (auto& [entry, path] : entries)
    if (entry.ends_with(fileName)) outResult->push_back(path);
}

std::string FileMgr::FindFilePathInExteral(std::string_view file) {
  for (auto& dir : m_SearchDirList) {
    // A folder that already ends in a slash gives a doubled one, which names the same file on
    // POSIX.
    std::string path = Kivra::Format("{0}/{1}", dir, file);
    if (IOHelper::IsFileExist(path)) return path;
  }
  return "";
}

std::optional<std::string> FileMgr::FindFilePathInternal(std::string_view file) {
  // Joined without a separator, because PathHelper ends the streaming path with a slash.
  std::string path = m_StreamingAssetsPath + std::string(file);
  if (IOHelper::IsFileExist(path)) return path;
  return std::nullopt;
}

// The search folders report a miss as "", the package as null; callers of this method see only
// null.
std::optional<std::string> FileMgr::FindFilePath(std::string_view file) {
  std::string external = FindFilePathInExteral(file);
  if (!external.empty()) return external;
  return FindFilePathInternal(file);
}

// Takes the path below the package folder, without the "assets/" prefix. Absolute names and names
// with a ".." part answer "" before the disk is touched.
std::string FileMgr::EntryPath(std::string_view entry, bool ignoreCase) const {
  if (m_PackageRoot.empty() || !PathHelper::IsSafeRelativePath(entry)) return "";
  if (!ignoreCase) {
    std::string path = m_PackageRoot + std::string(entry);
    return IOHelper::IsFileExist(path) ? path : "";
  }
  // One folder level at a time, each name compared without letter case.
  fs::path at(m_PackageRoot);
  std::string_view rest = entry;
  std::error_code ec;
  while (!rest.empty()) {
    auto slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Skips empty parts, so "a//b" is walked like "a/b".
    if (part.empty()) continue;
    const std::string key = Kivra::AssetKey(part);
    std::optional<fs::path> found;
    for (auto it = fs::directory_iterator(at, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      if (Kivra::AssetKey(it->path().filename().string()) == key) {
        found = it->path();
        break;
      }
    if (!found) return "";
    at = *found;
  }
  // A name that ends on a folder is no entry and answers "".
  return fs::is_regular_file(at, ec) ? at.string() : "";
}

bool FileMgr::FileExists(std::string_view fileRelativePath) {
  if (!FindFilePathInExteral(fileRelativePath).empty()) return true;
  return !EntryPath(fileRelativePath, true).empty();
}

bool FileMgr::FindResInAppInternal(std::string_view fileRelativePath) {
  return !EntryPath(fileRelativePath, false).empty();
}

// A miss in the search folders is silent; the package lookup, exact in letter case, logs when it
// fails too.
std::optional<ByteArray> FileMgr::ReadSync(std::string_view fileRelativePath) {
  if (auto bytes = ReadSyncExtenal(fileRelativePath)) return bytes;
  return ReadDataInAndriodApk(fileRelativePath);
}

std::optional<ByteArray> FileMgr::ReadSyncExtenal(std::string_view fileRelativePath) {
  std::string path = FindFilePathInExteral(fileRelativePath);
  if (path.empty()) return std::nullopt;
  return ReadAll(path);
}

// Goes straight to the disk, past the search folders and the package.
std::optional<ByteArray> FileMgr::ReadSyncByAbsoluteFilePath(std::string_view absoluteFilePath) {
  if (!IOHelper::IsFileExist(absoluteFilePath)) return std::nullopt;
  return ReadAll(std::string(absoluteFilePath));
}

std::optional<ByteArray> FileMgr::ReadDataInAndriodApk(std::string_view fileRelativePath) {
  if (m_PackageRoot.empty()) {
    Kivra::Log::Error("can't open apk");
    return std::nullopt;
  }
  std::string path = EntryPath(fileRelativePath, false);
  if (path.empty()) {
    Kivra::Log::Error(Kivra::Format("Can't Find File {0}", fileRelativePath));
    return std::nullopt;
  }
  return ReadAll(path);
}

}  // namespace ZorvFramework
