/*
 * Forwards to PathHelper, which keeps its header out of EngineDefine.h and its includers.
 */
#include "ZorvFramework/Scripts/Framework/App/EngineDefine.h"

#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

std::string ProjectPathConfig::assetsBundleExportPath() { return PathHelper::assetsBundleExportPath(); }

}  // namespace ZorvFramework
