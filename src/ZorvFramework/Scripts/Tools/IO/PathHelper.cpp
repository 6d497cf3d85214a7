/*
 * Supplies the folders for persistent data, shipped assets and bundles, and takes paths apart. The
 * roots are cached in one static record that Current empties when the engine generation changes,
 * and the getters fill it again on demand. Bundle lookups check the name before joining it to a
 * root. The remaining helpers work on strings or walk folder trees.
 */
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Engine/Assets/Assets.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/App/EngineDefine.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"

namespace fs = std::filesystem;

namespace ZorvFramework {

namespace {

struct Roots {
  // Differs from the 0 used when no engine runs, so the first call to Current also takes the reset
  // path. An empty string below means "not computed yet".
  uint64_t generation = ~0ull;
  std::string persistent, streaming, res, download, photo;
};

// The getters hand out references into this static record, so a new generation empties strings
// that callers still refer to. Copy a path to keep it longer.
Roots& Current() {
  static Roots roots;
  Kivra::Engine* e = Kivra::Engine::TryGet();
  const uint64_t gen = e ? e->generation() : 0;
  if (roots.generation != gen) roots = Roots{gen, {}, {}, {}, {}, {}};
  return roots;
}

// The folder is made only when the slot is filled; if it is deleted later, it is not made again
// until the next generation.
const std::string& MadeBelowPersistent(std::string& slot, std::string_view sub) {
  if (slot.empty()) {
    slot = PathHelper::persistentDataPath() + std::string(sub);
    IOHelper::CheckDir(slot, true);
  }
  return slot;
}

// Cuts at the first marker. "/p/Assets/a.png" with "Assets/" kept gives "Assets/a.png", and
// "/p/Resources/ui/a" with "Resources/" dropped gives "ui/a". Without the marker the whole path
// comes back.
std::string After(std::string_view path, std::string_view marker, bool keepMarker) {
  if (path.empty()) {
    Kivra::Log::Error("path is empty");
    return "";
  }
  auto at = path.find(marker);
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(keepMarker ? at : at + marker.size()));
}

// A folder that cannot be opened lists as empty. Sorting gives the walks a repeatable order.
std::vector<fs::directory_entry> Listing(const std::string& dir) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    entries.push_back(*it);
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.path() < b.path(); });
  return entries;
}

// Files of a folder come before those of its subfolders, and a matching folder comes before
// matches inside it, since it is still entered. Linked folders are skipped, which keeps a link
// loop from recursing forever.
void Walk(const std::string& dir, std::string_view name, bool folders, std::vector<std::string>& out) {
  auto entries = Listing(dir);
  std::error_code ec;
  if (!folders)
    for (auto& e : entries)
      if (e.is_regular_file(ec) && e.path().filename() == name) out.push_back(e.path().string());
  for (auto& e : entries) {
    if (!e.is_directory(ec) || e.is_symlink(ec)) continue;
    if (folders && e.path().filename() == name) out.push_back(e.path().string());
    Walk(e.path().string(), name, folders, out);
  }
}

}  // namespace

const std::string& PathHelper::persistentDataPath() {
  Roots& r = Current();
  // Ends in a slash, so that callers can append a subfolder or a name directly.
  if (r.persistent.empty()) r.persistent = Host::DataFolder() + "/";
  return r.persistent;
}

const std::string& PathHelper::streamingAssetsPath() {
  Roots& r = Current();
  std::string root = Kivra::Engine::TryGet() ? Kivra::Assets::Get().root() : Host::AssetsFolder();
  if (root.empty() || root.back() != '/') root += '/';
  // The root is worked out on each call, because it changes from the host's folder to the engine's
  // once an engine runs. The slot only gives the returned reference a home and is rewritten when
  // the root differs.
  if (r.streaming != root) r.streaming = std::move(root);
  return r.streaming;
}

const std::string& PathHelper::persistentDataPath4Res() { return MadeBelowPersistent(Current().res, "Res/"); }
const std::string& PathHelper::persistentDownloadCachePath() {
  return MadeBelowPersistent(Current().download, "Download/");
}
const std::string& PathHelper::persistentDataPath4Photo() { return MadeBelowPersistent(Current().photo, "Photos\\"); }

// Not cached: the folder is checked, and made if missing, on every call.
std::string PathHelper::GetPersistentPath(std::string_view subFolder) {
  std::string path = persistentDataPath() + std::string(subFolder);
  IOHelper::CheckDir(path, true);
  return path;
}

std::string PathHelper::GetResPathInPersistentOrStream(std::string_view relativePath) {
  std::string downloaded = persistentDataPath4Res() + std::string(relativePath);
  if (IOHelper::IsFileExist(downloaded)) return downloaded;
  // Returned without checking that the shipped file exists, so the caller must expect a missing
  // file.
  return streamingAssetsPath() + std::string(relativePath);
}

// Both slashes count as separators, and only a whole ".." part is refused: "a/../b" fails, "a..b"
// passes. Empty parts and "." pass as well.
bool PathHelper::IsSafeRelativePath(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  // System calls stop reading a path at a zero byte, so the name checked here would differ from
  // the one opened.
  if (name.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // In "a/.." the parts are "a" from 0 and ".." from 2. A trailing slash leaves `start` equal to
  // the size, which still gives a valid empty part.
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// An empty answer means the name was refused; otherwise a downloaded bundle is preferred to the
// shipped one.
std::string PathHelper::AssetsBundleName2Path(std::string_view name) {
  if (!IsSafeRelativePath(name)) {
    Kivra::Log::Error("refused bundle name \"" + std::string(name) + "\": it leaves the bundle folder");
    return "";
  }
  return GetResPathInPersistentOrStream(std::string(ProjectPathConfig::assetsBundleRootFolder) + std::string(name));
}

// Names the place in the downloaded-resources folder whether or not the bundle is there yet.
std::string PathHelper::AssetBundleName2PersistPath(std::string_view name) {
  if (!IsSafeRelativePath(name)) {
    Kivra::Log::Error("refused bundle name \"" + std::string(name) + "\": it leaves the bundle folder");
    return "";
  }
  return persistentDataPath4Res() + std::string(ProjectPathConfig::assetsBundleRootFolder) + std::string(name);
}

std::string PathHelper::assetsBundleExportPath() {
  return streamingAssetsPath() + std::string(ProjectPathConfig::assetsBundleRootFolder);
}

std::string PathHelper::AssetsBundlePath2Name(std::string_view absPath) {
  std::string out(absPath);
  const std::string folder = assetsBundleExportPath();
  // Removes each copy of the export folder. The folder holds at least a slash, so every pass
  // shortens the text and the loop ends.
  for (size_t at; (at = out.find(folder)) != std::string::npos;) out.erase(at, folder.size());
  return out;
}

// Each floor cuts at the last slash: "/a/b/c" with 2 gives "/a". A trailing slash uses up one
// floor, so "/a/b/" with 1 gives "/a/b". Without a slash left it stops early.
std::string PathHelper::GetParentDir(std::string_view dir, int floor) {
  std::string out(dir);
  for (int i = 0; i < floor; ++i) {
    auto at = out.rfind('/');
    if (at == std::string::npos) break;
    out.resize(at);
  }
  return out;
}

// Compares the full file name, extension included, and appends to whatever the list already holds.
void PathHelper::GetFileInFolder(const std::string& dirName, std::string_view fileName,
                                 std::vector<std::string>* outResult) {
  if (outResult) Walk(dirName, fileName, false, *outResult);
}

void PathHelper::GetFolderInFolder(const std::string& dirName, std::string_view fileName,
                                   std::vector<std::string>* outResult) {
  if (outResult) Walk(dirName, fileName, true, *outResult);
}

std::string PathHelper::FileNameWithoutSuffix(std::string_view name) {
  auto dot = name.rfind('.');
  // A leading dot does not start a suffix, so ".cfg" stays whole, while "x.tar.gz" becomes
  // "x.tar".
  if (dot == std::string_view::npos || dot == 0) return std::string(name);
  return std::string(name.substr(0, dot));
}

std::string PathHelper::PathFixSplash(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

// The last part of the path without its suffix: "x/y/icon.png" gives "icon". A path whose only
// slash is the first character keeps it, so "/a" stays "/a".
std::string PathHelper::PathLastFolderName(std::string_view fullPath) {
  std::string name = FileNameWithoutSuffix(fullPath);
  auto slash = name.rfind('/');
  if (slash == std::string::npos || slash == 0) return name;
  return name.substr(slash + 1);
}

std::string PathHelper::GetFolderPath(std::string_view filePath) {
  std::error_code ec;
  // A relative path is resolved against the working directory: "x.txt" in "/w" gives "/w/".
  fs::path p = fs::absolute(fs::path(std::string(filePath)), ec);
  return p.parent_path().string() + "/";
}

std::string PathHelper::GetResourcePath() { return streamingAssetsPath() + "Resources"; }

std::string PathHelper::GetAssetsRelatedPath(std::string_view path) { return After(path, "Assets/", true); }
std::string PathHelper::GetResourcesRelatedPath(std::string_view path) { return After(path, "Resources/", false); }
std::string PathHelper::GetStreamingAssetsRelatedPath(std::string_view path) {
  return After(path, "StreamingAssets/", false);
}

}  // namespace ZorvFramework
