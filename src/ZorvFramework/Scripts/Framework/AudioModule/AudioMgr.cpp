#include "ZorvFramework/Scripts/Framework/AudioModule/AudioMgr.h"

namespace ZorvFramework {
KIVRA_REGISTER_COMPONENT(AudioMgr)
}  // namespace ZorvFramework
