/*
 * Copies each view into a new prefixed string, so the text passed in needs no terminating null.
 */
#include "SdkAdapter/Ads/AdsLog.h"

#include <string>

#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace SdkAdapter {

void AdsLog::Log(std::string_view s) { ZorvFramework::Log::i("[AdsMgr]:" + std::string(s)); }
void AdsLog::Error(std::string_view s) { ZorvFramework::Log::e("[AdsMgr]:" + std::string(s)); }

}  // namespace SdkAdapter
