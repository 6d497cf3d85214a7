#include "device/KeyValueStore/MMKVHelper.h"

#include <exception>

#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "device/KeyValueStore/AndroidMMKV.h"

namespace Tarvo::MMKV {

KIVRA_REGISTER_COMPONENT(MMKVHelper)

void MMKVHelper::Start() {
  node()->DontDestroyOnLoad();
  _instance = Kivra::Ref<MMKVHelper>(this);
  try {
    InitMMKV();
  } catch (const std::exception& e) {
    // The game goes on without saved state: reads give defaults, writes are refused.
    ZorvFramework::Log::e(std::string("[MMKV] the key-value store did not start: ") + e.what());
  }
}

void MMKVHelper::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}

void MMKVHelper::InitMMKV() {
  _mmkv = std::make_unique<AndroidMMKV>();
  _mmkv->Init();
}

}  // namespace Tarvo::MMKV
