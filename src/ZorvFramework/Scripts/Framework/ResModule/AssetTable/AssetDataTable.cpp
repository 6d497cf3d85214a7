/*
 * Keeps index packages in two lists: loading and building fill the full list, and SetI18NRes
 * derives the active list from it. Asset, bundle name, path and dependency lookups walk the active
 * list from its end, so a later package hides an earlier one, while bundle units and packages by
 * key are looked up in the full list. A package that was just loaded or created therefore stays
 * unseen by asset lookups until SetI18NRes runs again. Both lists share the same package objects.
 * The rest serves builds: grouping bundles into packages, finding dependency cycles and listing
 * bundles that changed between two tables.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"

#include <algorithm>
#include <map>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

void AssetDataTable::LoadPackageFromFile(const std::string& path) {
  if (path.empty()) return;
  std::string why;
  bool foreign = false;
  auto data = AssetDataPackage::ReadFile(path, why, foreign);
  if (!data) {
    Kivra::Log::Error((foreign ? "Failed Load AssetDataTable:" : "Failed Deserialize AssetDataTable:") + path + " (" +
                      why + ")");
    return;
  }
  auto package = std::make_shared<AssetDataPackage>(*data, path);
  for (auto it = m_AllAssetDataPackages.begin(); it != m_AllAssetDataPackages.end(); ++it) {
    if ((*it)->key() != package->key()) continue;
    // With a stored build time of 200, a file of 100 is dropped here, while one of 200 or 300
    // replaces the stored package.
    if ((*it)->buildTime() > package->buildTime()) return;
    // Erasing invalidates the iterator, so the loop must stop right after it. The replacement goes
    // to the end of the list and so gains precedence over every other package, not just the one it
    // replaces.
    m_AllAssetDataPackages.erase(it);
    break;
  }
  m_AllAssetDataPackages.push_back(std::move(package));
}

void AssetDataTable::Reset() {
  for (auto& p : m_AllAssetDataPackages) p->Reset();
  m_AllAssetDataPackages.clear();
  m_ActiveAssetDataPackages.clear();
}

void AssetDataTable::SetI18NRes(std::string_view key) {
  m_ActiveAssetDataPackages.clear();
  // The brackets keep a short language key from matching ordinary letters of a package key. The
  // search is case-sensitive, so the language must be spelled as it is in the package key.
  const std::string mark = Kivra::Format("[{0}]", key);
  // Walking backwards while inserting at the front keeps the load order: from A, B, C it inserts
  // C, then B, then A, and the result is A, B, C again. The lookups depend on that order.
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it) {
    const std::string& k = (*it)->key();
    // For the language "fr", the key "ui/i18res/[en]" is left out, "ui/i18res/[fr]" stays, and a
    // key such as "ui" stays for every language.
    if (k.find("i18res") == std::string::npos || k.find(mark) != std::string::npos)
      m_ActiveAssetDataPackages.insert(m_ActiveAssetDataPackages.begin(), *it);
  }
  Log::i("change i18n res:" + std::string(key));
}

const AssetData* AssetDataTable::GetAssetData(std::string_view assetName) const {
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it)
    if (const AssetData* d = (*it)->GetAssetData(assetName)) return d;
  return nullptr;
}

std::optional<std::string> AssetDataTable::GetAssetBundleName(std::string_view assetName, int32_t index) const {
  std::string name;
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it)
    if ((*it)->GetAssetBundleName(assetName, index, name)) return name;
  Kivra::Log::Warning(Kivra::Format("Failed GetAssetBundleName : {0} - Index:{1}", assetName, index));
  return std::nullopt;
}

// The first package that knows the bundle decides. An empty result means either a bundle without
// dependencies or an unknown one, and nothing is logged to tell them apart.
std::vector<std::string> AssetDataTable::GetAllDependenciesByUrl(std::string_view url) const {
  const std::string name = PathHelper::AssetsBundlePath2Name(url);
  std::vector<std::string> depends;
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it)
    if ((*it)->GetAssetBundleDepends(name, depends)) return depends;
  return {};
}

std::optional<std::string> AssetDataTable::GetAssetBundlePath(std::string_view assetName) const {
  std::string path;
  for (auto it = m_ActiveAssetDataPackages.rbegin(); it != m_ActiveAssetDataPackages.rend(); ++it)
    if ((*it)->GetAssetBundlePath(assetName, path)) return path;
  Kivra::Log::Warning(Kivra::Format("Failed GetAssetBundlePath : {0}", assetName));
  return std::nullopt;
}

// Searches the full list, so bundles of inactive languages are found too.
const ABUnit* AssetDataTable::GetABUnit(std::string_view name) const {
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it)
    if (const ABUnit* u = (*it)->GetABUnit(name)) return u;
  return nullptr;
}

// Returns copies, taken from the last package to the first but in stored order within each. A name
// held by two packages appears twice.
std::vector<ABUnit> AssetDataTable::GetAllABUnit() const {
  std::vector<ABUnit> units;
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it)
    for (auto& u : (*it)->GetAllABUnit()) units.push_back(u);
  return units;
}

AssetDataTable::Package AssetDataTable::GetAssetDataPackage(std::string_view key) const {
  for (auto it = m_AllAssetDataPackages.rbegin(); it != m_AllAssetDataPackages.rend(); ++it)
    if ((*it)->key() == key) return *it;
  return nullptr;
}

void AssetDataTable::GetPackageKeyFromABName(std::string_view name, std::string& key, std::string& path) {
  auto slash = name.find('/');
  // Without a folder the whole name serves as both key and path, even if it contains one of the
  // words below.
  if (slash == std::string_view::npos) {
    key = path = std::string(name);
    return;
  }
  key = path = std::string(name.substr(0, slash));
  // "i18res" is tried first and the first word found ends the search, so a name holding both words
  // is grouped by "i18res". For "ui/i18res/en/texts" the word starts at 3 and headEnd is 10,
  // giving the head "ui/i18res/" and the sub-name "en".
  for (std::string_view word : {"i18res", "subres"}) {
    auto at = name.find(word);
    if (at == std::string_view::npos) continue;
    // The head runs to the character after the word; the sub-name to the next "/".
    const size_t headEnd = std::min(name.size(), at + word.size() + 1);
    const std::string_view head = name.substr(0, headEnd);
    // This would throw if headEnd passed the end of the name, which the min above prevents:
    // "ui/i18res" has 9 characters, so headEnd is 9 instead of 10 and the sub-name is empty.
    std::string_view sub = name.substr(headEnd);
    sub = sub.substr(0, sub.find('/'));
    // Without a sub-name the top folder set above stays as key and path.
    if (!sub.empty()) {
      key = Kivra::Format("{0}[{1}]", head, sub);
      path = std::string(head) + std::string(sub);
    }
    return;
  }
}

int32_t AssetDataTable::AddAssetBundleName(const std::string& name, const std::vector<std::string>& depends,
                                           const std::string& md5, int32_t fileSize, int64_t buildTime,
                                           Package* package) {
  if (name.empty()) return -1;
  std::string key, path;
  GetPackageKeyFromABName(name, key, path);
  // A name that starts with "/" has an empty top folder and, unless one of the special folders
  // gave it a key, belongs to no package.
  if (key.empty()) return -1;
  Package p = GetAssetDataPackage(key);
  if (!p) {
    // The current time becomes the package's build time, so loading an older index file with the
    // same key later will not replace it.
    p = std::make_shared<AssetDataPackage>(key, path, Kivra::DateTime::Now().ticks());
    m_AllAssetDataPackages.push_back(p);
    Log::Log_FrameWork("#Create Res Group:" + key);
  }
  // Set only once a package is found or made; the early returns of -1 leave the caller's variable
  // as it was.
  if (package) *package = p;
  return p->AddAssetBundleName(name, depends, md5, fileSize, buildTime);
}

// The package must already exist: unlike AddAssetBundleName, this does not create one.
bool AssetDataTable::AddAssetData(std::string_view key, const AssetData& data) {
  if (Package p = GetAssetDataPackage(key)) return p->AddAssetData(data);
  Kivra::Log::Error("Not Find Group:" + std::string(key));
  return false;
}

void AssetDataTable::Save(const std::string& outFolder) const {
  for (auto& p : m_AllAssetDataPackages) p->Save(outFolder);
}

void AssetDataTable::Dump() const {
  Log::i("#DUMP AssetDataTable BEGIN");
  for (auto& p : m_AllAssetDataPackages) p->Dump();
  Log::i("#DUMP AssetDataTable END");
}

namespace {
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) out += (i ? "\r\n" : "") + names[i];
  return out;
}

void AddUnique(std::vector<std::string>& to, const std::string& name) {
  if (std::find(to.begin(), to.end(), name) == to.end()) to.push_back(name);
}

// Walks the bundle's dependencies, giving each the bundle and its parents as
// parents; a dependency already among the parents closes a cycle.
bool IsChildDependParentTree(const AssetDataPackage& package, std::map<std::string, DependTree>& nodes,
                             const std::string& bundle, int depth) {
  const ABUnit* unit = package.GetABUnit(bundle);
  // A bundle that this package does not hold ends the walk, so dependencies are followed within
  // one package only. The depth limit bounds the recursion. Both cases count as no cycle.
  if (!unit || depth > 4096) return false;
  for (auto& dep : unit->abDepends) {
    DependTree& node = nodes[bundle];
    // If a depends on b and b on a, the walk from a records a as a parent of b; at b the
    // dependency a is then found among the parents, and the cycle is reported.
    if (dep == bundle ||
        std::find(node.parentDepends.begin(), node.parentDepends.end(), dep) != node.parentDepends.end()) {
      Kivra::Log::Error("circle depend : " + bundle + " depend " + dep + ",parent :" + Joined(node.parentDepends));
      return true;
    }
    DependTree& child = nodes[dep];
    child.abName = dep;
    AddUnique(child.parentDepends, bundle);
    // The check above has ruled out dep being the bundle itself, so this loop never appends to the
    // list it is reading.
    for (auto& p : nodes[bundle].parentDepends) AddUnique(child.parentDepends, p);
    AddUnique(nodes[bundle].childDepends, dep);
    for (auto& c : nodes[dep].childDepends) AddUnique(nodes[bundle].childDepends, c);
    if (IsChildDependParentTree(package, nodes, dep, depth + 1)) {
      // Logged again at each level on the way back, so the log shows the whole chain that led to
      // the cycle.
      Kivra::Log::Error("circle depend : " + bundle + " depend " + dep +
                        ",parent :" + Joined(nodes[bundle].parentDepends));
      return true;
    }
  }
  return false;
}
}  // namespace

bool AssetDataTable::CheckCircleDepends() const {
  // This table's own packages: the check of the bundles that are there.
  std::map<std::string, DependTree> nodes;
  for (auto& package : m_AllAssetDataPackages)
    for (auto& unit : package->GetAllABUnit()) {
      // Every bundle is a starting point, since a cycle need not be reachable from the first one.
      // The nodes are shared by all walks, so parents accumulate.
      nodes[unit.abName].abName = unit.abName;
      if (IsChildDependParentTree(*package, nodes, unit.abName, 0)) return true;
    }
  // Reached only without a cycle: lists the bundles on which no other was found to depend.
  for (auto& [name, node] : nodes)
    if (node.parentDepends.empty()) Kivra::Log::Info("depend name:" + name + ",tree:" + Joined(node.childDepends));
  return false;
}

std::optional<std::vector<ABUnit>> ABUnitHelper::CalculateLateList(const AssetDataTable* oldData,
                                                                   const AssetDataTable* newData, bool addNew) {
  // No value means a table was not given; an empty list means nothing is late.
  if (!oldData || !newData) return std::nullopt;
  std::vector<ABUnit> result;
  const std::vector<ABUnit> units = newData->GetAllABUnit();
  for (auto it = units.rbegin(); it != units.rend(); ++it) {
    const ABUnit* old = oldData->GetABUnit(it->abName);
    if (!old) {
      if (addNew) result.push_back(*it);
    } else if (old->md5 != it->md5 && old->buildTime < it->buildTime) {
      // Both conditions must hold. Against an old build time of 100, a bundle built at 200 with
      // another md5 is listed, but one with the same md5, or one built at 50, is not.
      result.push_back(*it);
    }
  }
  return result;
}

std::string AssetTableUtils::AssetPath2Name(std::string_view path) {
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  // Only the last extension goes, so "ui/icon.a.png" becomes "icon.a", and a leading dot is kept,
  // so ".cfg" stays whole.
  if (dot != std::string_view::npos && dot != 0) name = name.substr(0, dot);
  return Kivra::AssetKey(name);
}

}  // namespace ZorvFramework
