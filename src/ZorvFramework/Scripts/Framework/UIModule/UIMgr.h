#pragma once
// The UI manager: opens, orders, hides, caches and closes panels.
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace ZorvFramework {

// TODO: planned header of the UI manager (a component singleton), not written
// yet; until then S() is a bare instance and a queued dialog never opens.
class UIMgr {
 public:
  static UIMgr* S() {
    static UIMgr instance;
    return &instance;
  }
  // Queues the dialog in the one-at-a-time queue; the arguments reach its open hook.
  template <class T>
  void OpenDialogPanel(const EventParams& args) {
    (void)args;
  }
};

}  // namespace ZorvFramework
