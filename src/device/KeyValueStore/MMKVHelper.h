#pragma once
// Owns the store object for the app's life: made by MMKV::Init, it starts the
// store before its first frame and keeps its node across scene loads.
#include <memory>

#include "Engine/Scene/Component.h"
#include "device/KeyValueStore/BaseMMKV.h"

namespace Tarvo::MMKV {

class MMKVHelper : public Kivra::Component {
  KIVRA_COMPONENT(MMKVHelper, Kivra::Component)
 public:
  // The started helper, or null.
  static MMKVHelper* Helper() { return _instance.Get(); }
  BaseMMKV* MMKV() const { return _mmkv.get(); }

  void Start() override;
  void OnDestroy() override;
  // Makes the phone's store and starts it; passes its start failure on.
  void InitMMKV();

 private:
  static inline Kivra::Ref<MMKVHelper> _instance;
  std::unique_ptr<BaseMMKV> _mmkv;
};

}  // namespace Tarvo::MMKV
