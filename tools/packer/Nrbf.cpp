#include "Nrbf.h"

#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataPackage.h"
#include "ZorvFramework/Scripts/Tools/Serialize/Nrbf.h"

namespace packer {

// The framework's own record types and writer, so that what the packer writes
// is what the game reads.
std::string WriteIndex(const IndexPackage& package) {
  ZorvFramework::AssetDataPackage::RegisterRecordClasses();
  ZorvFramework::AssetDataPackage::SerializeData data;
  data.m_Key = package.key;
  data.m_BuildTime = package.buildTime;
  for (auto& u : package.units) data.m_ABUnitArray.push_back({u.abName, u.abDepends, u.md5, u.buildTime, u.fileSize});
  for (auto& a : package.assets) data.m_AssetDataArray.push_back({a.name, a.type, a.abIndex});
  return ZorvFramework::Nrbf::Write(data);
}

}  // namespace packer
