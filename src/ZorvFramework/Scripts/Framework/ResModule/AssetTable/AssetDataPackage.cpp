/*
 * Holds the index that tells which bundle an asset is in and which bundles that one depends on. It
 * is filled either entry by entry, through AddAssetBundleName and AddAssetData, or from a file,
 * where ReadFile checks the decoded data before SetSerizlizeData takes it over. Most lookups go
 * from a normalised name through m_AssetDataMap to a position in m_ABUnitArray. AddAssetBundleName
 * enters bundles in the same map as assets, and m_AssetOrder remembers the order in which keys
 * were added, which Save writes out.
 */
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"

#include <mutex>

#include "Engine/Assets/Asset.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/App/EngineDefine.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/IO/FileMgr.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/Serialize/SerializeHelper.h"

namespace ZorvFramework {

// The names are .NET type names as stored in the file, with + marking a nested class, so they must
// match exactly. ReadFile and Save both call this before they touch a stream.
void AssetDataPackage::RegisterRecordClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    Nrbf::RegisterClass<ABUnit>("ZorvFramework.ABUnit", kAssetIndexLibrary);
    Nrbf::RegisterClass<AssetData>("ZorvFramework.AssetData", kAssetIndexLibrary);
    Nrbf::RegisterClass<SerializeData>("ZorvFramework.AssetDataPackage+SerializeData", kAssetIndexLibrary);
  });
}

std::string ABUnit::ToString() const {
  std::string s = Kivra::Format("ABName:{0}<{1}>-<{2}>-<{3}B>", abName, md5, buildTime, fileSize);
  for (auto& d : abDepends) s += Kivra::Format(" #:{0}", d);
  return s;
}

AssetDataPackage::AssetDataPackage(const SerializeData& data, std::string folderPath)
    : m_FolderPath(std::move(folderPath)) {
  SetSerizlizeData(data);
}

AssetDataPackage::AssetDataPackage(std::string key, std::string exportPath, int64_t buildTime)
    : m_Key(std::move(key)), m_BuildTime(buildTime), m_ExportPath(std::move(exportPath)) {}

const AssetData* AssetDataPackage::GetAssetData(std::string_view name) const {
  auto it = m_AssetDataMap.find(Kivra::AssetKey(name));
  return it == m_AssetDataMap.end() ? nullptr : &it->second;
}

// The first entry for a key wins; a repeat is logged and returns false. Order is recorded only for
// accepted entries, so m_AssetOrder and the map hold the same keys.
bool AssetDataPackage::AddAssetData(const AssetData& data) {
  const std::string key = Kivra::AssetKey(data.assetName());
  if (!key.empty() && key.back() == ' ') Kivra::Log::Error("Asset Name Is InValid:" + key);
  auto it = m_AssetDataMap.find(key);
  if (it == m_AssetDataMap.end()) {
    m_AssetDataMap.emplace(key, data);
    m_AssetOrder.push_back(key);
    return true;
  }
  auto bundleOf = [this](const AssetData& d) {
    return d.assetBundleIndex() >= 0 && size_t(d.assetBundleIndex()) < m_ABUnitArray.size()
               ? m_ABUnitArray[size_t(d.assetBundleIndex())].abName
               : std::string();
  };
  const std::string oldBundle = bundleOf(it->second);
  const std::string message = Kivra::Format("Already Add AssetData :{0} \n OldAB:{1}      NewAB:{2}", data.assetName(),
                                            oldBundle, bundleOf(data));
  // Repeats of spritesdata keys, or of assets whose first bundle has anim in its name, only warn:
  // a repeat of an asset held by hero_anim is a warning, of one held by ui an error.
  if (key.ends_with("spritesdata") || oldBundle.find("anim") != std::string::npos)
    Kivra::Log::Warning(message);
  else
    Kivra::Log::Error(message);
  return false;
}

int32_t AssetDataPackage::AddAssetBundleName(const std::string& name, const std::vector<std::string>& depends,
                                             const std::string& md5, int32_t fileSize, int64_t buildTime) {
  if (name.empty()) return -1;
  // A name already in the map returns its stored index, and the new depends, md5 and size are
  // dropped. Otherwise, with three units present, the new one gets index 3.
  if (const AssetData* known = GetAssetData(name)) return known->assetBundleIndex();
  const int32_t index = int32_t(m_ABUnitArray.size());
  m_ABUnitArray.push_back({name, depends, md5, buildTime, fileSize});
  // Entering the bundle under its own name lets GetABUnit and GetAssetBundleDepends take a bundle
  // name as well as an asset name.
  AddAssetData(AssetData(name, 0, index));
  return index;
}

const ABUnit* AssetDataPackage::GetABUnit(std::string_view name) const {
  const AssetData* data = GetAssetData(name);
  if (!data || data->assetBundleIndex() < 0 || size_t(data->assetBundleIndex()) >= m_ABUnitArray.size()) return nullptr;
  // Points into the array, so it should not be kept across a later AddAssetBundleName or load.
  return &m_ABUnitArray[size_t(data->assetBundleIndex())];
}

bool AssetDataPackage::GetAssetBundleDepends(std::string_view name, std::vector<std::string>& depends) const {
  const ABUnit* unit = GetABUnit(name);
  if (!unit) return false;
  depends = unit->abDepends;
  return true;
}

bool AssetDataPackage::GetAssetBundleName(std::string_view assetName, int32_t index, std::string& name) const {
  // The index alone picks the bundle; assetName only has to be known.
  if (index < 0 || size_t(index) >= m_ABUnitArray.size() || !GetAssetData(assetName)) return false;
  name = m_ABUnitArray[size_t(index)].abName;
  return true;
}

bool AssetDataPackage::GetAssetBundlePath(std::string_view assetName, std::string& path) const {
  const AssetData* data = GetAssetData(assetName);
  std::string bundle;
  if (!data || !GetAssetBundleName(assetName, data->assetBundleIndex(), bundle)) return false;
  // Where the bundle is, downloaded or shipped, not beside the index file.
  path = PathHelper::AssetsBundleName2Path(bundle);
  return !path.empty();
}

// Compares names exactly as stored, without the AssetKey form that the map lookups use.
int32_t AssetDataPackage::GetAssetBundleIndex(std::string_view name) const {
  for (size_t i = 0; i < m_ABUnitArray.size(); ++i)
    if (m_ABUnitArray[i].abName == name) return int32_t(i);
  Kivra::Log::Warning("Failed Find AssetBundleIndex By Name:" + std::string(name));
  return -1;
}

void AssetDataPackage::SetSerizlizeData(const SerializeData& data) {
  m_Key = data.m_Key;
  m_BuildTime = data.m_BuildTime;
  m_ABUnitArray = data.m_ABUnitArray;
  m_AssetDataMap.clear();
  m_AssetOrder.clear();
  // The units are set first because AddAssetData reads them to name the bundles of a repeated
  // asset. Going through it also rebuilds the keys and their order.
  for (auto& a : data.m_AssetDataArray) AddAssetData(a);
}

AssetDataPackage::SerializeData AssetDataPackage::GetSerializeData() const {
  SerializeData d;
  d.m_Key = m_Key;
  d.m_BuildTime = m_BuildTime;
  d.m_ABUnitArray = m_ABUnitArray;
  for (auto& key : m_AssetOrder) d.m_AssetDataArray.push_back(m_AssetDataMap.at(key));
  return d;
}

// On failure foreign tells two cases apart: true when the stream decodes to some other root type,
// false when it doesn't decode or an entry is refused.
std::shared_ptr<AssetDataPackage::SerializeData> AssetDataPackage::ReadFile(const std::string& path, std::string& why,
                                                                            bool& foreign) {
  RegisterRecordClasses();
  foreign = false;
  std::any graph = SerializeHelper::DeserializeBinary(FileMgr::S().OpenReadStream(path));
  if (!graph.has_value()) {
    why = "not a readable index";
    return nullptr;
  }
  auto* data = std::any_cast<std::shared_ptr<SerializeData>>(&graph);
  if (!data) {
    foreign = true;
    why = "not an index package";
    return nullptr;
  }
  // A downloaded index is input like any other: every name becomes a path
  // and every index a position.
  for (auto& u : (*data)->m_ABUnitArray) {
    if (!PathHelper::IsSafeRelativePath(u.abName)) {
      why = "bundle name \"" + u.abName + "\" leaves the bundle folder";
      return nullptr;
    }
    for (auto& d : u.abDepends)
      if (!PathHelper::IsSafeRelativePath(d)) {
        why = "dependency \"" + d + "\" leaves the bundle folder";
        return nullptr;
      }
  }
  for (auto& a : (*data)->m_AssetDataArray) {
    // With 3 units the valid positions are 0 to 2, so 3 is refused. One bad entry rejects the
    // whole file.
    if (a.m_AbIndex < 0 || size_t(a.m_AbIndex) >= (*data)->m_ABUnitArray.size()) {
      why = "asset \"" + a.m_AssetName + "\" names bundle " + std::to_string(a.m_AbIndex) + " of " +
            std::to_string((*data)->m_ABUnitArray.size());
      return nullptr;
    }
    if (a.m_AssetType < 0 || a.m_AssetType > 2) {
      why = "asset \"" + a.m_AssetName + "\" has type " + std::to_string(a.m_AssetType);
      return nullptr;
    }
  }
  return *data;
}

bool AssetDataPackage::LoadFromFile(const std::string& path) {
  std::string why;
  bool foreign = false;
  // The file is read into a separate object, so a failed load leaves the package's earlier
  // contents in place.
  auto data = ReadFile(path, why, foreign);
  if (!data) {
    Kivra::Log::Error((foreign ? "Failed Load AssetDataTable:" : "Failed Deserialize AssetDataTable:") + path + " (" +
                      why + ")");
    return false;
  }
  m_FolderPath = path;
  SetSerizlizeData(*data);
  return true;
}

bool AssetDataPackage::Save(const std::string& outFolder) const {
  RegisterRecordClasses();
  // outFolder and m_ExportPath are joined without a separator: "out/" and "ab" give "out/ab/" plus
  // the file name, while "out" and "ab" give "outab/".
  const std::string path =
      Kivra::Format("{0}{1}/{2}", outFolder, m_ExportPath, ProjectPathConfig::assetsBundleConfigFile);
  IOHelper::CheckDir(PathHelper::GetParentDir(path, 1), true);
  SerializeData data = GetSerializeData();
  if (SerializeHelper::SerializeBinary(path, &data)) {
    Log::i("Success Save AssetDataTable:" + path);
    return true;
  }
  Kivra::Log::Error("Failed Save AssetDataTable:" + path);
  return false;
}

void AssetDataPackage::Dump() const {
  std::string text = "#DUMP AssetDataGroup :" + m_Key + "\n #DUMP AssetBundleNameArray BEGIN\n";
  for (auto& u : m_ABUnitArray) text += u.ToString() + "\n";
  text += " #DUMP AssetBundleNameArray END\n #DUMP AssetBundleNameArray BEGIN\n";
  for (auto& key : m_AssetOrder) text += key + "\n";
  text += " #DUMP AssetBundleNameArray END\n#DUMP AssetDataGroup END";
  Log::i(text);
}

// The three are cleared together, since GetSerializeData looks up each ordered key with at(),
// which throws on a missing one. The key, build time and paths stay.
void AssetDataPackage::Reset() {
  m_ABUnitArray.clear();
  m_AssetDataMap.clear();
  m_AssetOrder.clear();
}

}  // namespace ZorvFramework
