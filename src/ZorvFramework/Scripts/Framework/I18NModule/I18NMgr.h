#pragma once
// The current language and its text tables.
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

// TODO: planned header of the localisation manager, not written yet.
class I18NMgr : public TSingleton<I18NMgr> {
 public:
  // TODO: picks the language and loads the fallback and current tables.
  void Init() {}
};

}  // namespace ZorvFramework
