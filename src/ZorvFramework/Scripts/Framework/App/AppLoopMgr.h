#pragma once
// A second, smaller per-frame fan-out: one event, which any thread may join
// or leave; it is called on the main thread, inside a catch.
#include <memory>
#include <mutex>
#include <vector>

#include "Engine/Core/Delegate.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

class AppLoopMgr : public TMonoSingleton<AppLoopMgr> {
  KIVRA_COMPONENT(AppLoopMgr, TMonoSingleton<AppLoopMgr>)
 public:
  static constexpr const char* kSingletonPath = "[App]/AppLoopMgr";
  using Action = Kivra::Delegate<void()>;

  // Safe from any thread.
  void AddOnUpdate(Action a);
  void RemoveOnUpdate(const Action& a);
  void Update() override;

 private:
  using List = std::vector<Action>;
  std::mutex m_Lock;
  // Replaced whole on each change, so a call runs on a list nobody edits.
  std::shared_ptr<const List> onUpdate;
};

}  // namespace ZorvFramework
