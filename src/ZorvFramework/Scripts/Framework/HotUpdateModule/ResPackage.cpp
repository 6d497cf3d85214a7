#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResPackage.h"

#include <algorithm>

#include "Engine/Core/Format.h"

namespace ZorvFramework {

ResPackage::ResPackage(std::string packageName, std::string relativePath)
    : m_PackageName(std::move(packageName)), m_RelativePath(std::move(relativePath)) {
  m_ZipFileName = m_PackageName;
  std::replace(m_ZipFileName.begin(), m_ZipFileName.end(), '/', '_');
  m_ZipFileName += ".zip";
}

std::string ResPackage::configFile() const {
  return Kivra::Format("{0}{1}/{2}", m_RelativePath, m_PackageName, "asset_bindle_config.bin");
}

std::string ResPackage::relativeLocalParentFolder() const {
  const size_t slash = m_PackageName.rfind('/');
  return slash == std::string::npos ? m_RelativePath : m_RelativePath + m_PackageName.substr(0, slash + 1);
}

}  // namespace ZorvFramework
