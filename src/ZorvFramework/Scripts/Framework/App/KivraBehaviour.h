#pragma once
// The engine's callbacks for plain objects that have no component of their
// own: each callback runs its listener list inside a catch; a throw ends that
// list for this call and goes to the engine's error log, whatever the log set.
// Pause runs the application listeners, then the panel listeners, in one catch.
#include "ZorvFramework/Scripts/Framework/App/ListenerList.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

class KivraBehaviour : public TMonoSingleton<KivraBehaviour> {
  KIVRA_COMPONENT(KivraBehaviour, TMonoSingleton<KivraBehaviour>)
 public:
  static constexpr const char* kSingletonPath = "[App]/Kivra";
  using Action = Kivra::Delegate<void()>;
  using PauseAction = Kivra::Delegate<void(bool)>;

  void AddFixUpdateListener(Action a) { m_FixUpdateAction.Add(std::move(a)); }
  void AddUpdateListener(Action a) { m_UpdateAction.Add(std::move(a)); }
  void AddLateUpdateListener(Action a) { m_LateUpdateAction.Add(std::move(a)); }
  void AddAppPauseListener(PauseAction a) { m_AppPauseAction.Add(std::move(a)); }
  void AddPanelPauseListener(PauseAction a) { m_PanelPauseAction.Add(std::move(a)); }
  void AddAppQuitListener(Action a) { m_AppQuitAction.Add(std::move(a)); }
  void RemoveFixUpdateListener(const Action& a) { m_FixUpdateAction.Remove(a); }
  void RemoveUpdateListener(const Action& a) { m_UpdateAction.Remove(a); }
  void RemoveLateUpdateListener(const Action& a) { m_LateUpdateAction.Remove(a); }
  void RemoveAppPauseListener(const PauseAction& a) { m_AppPauseAction.Remove(a); }
  void RemoveAppQuitListener(const Action& a) { m_AppQuitAction.Remove(a); }
  void RemoveAllPanelPauseListener() { m_PanelPauseAction.Clear(); }

  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  // Replaces the singleton base's: this object does not set the quit flag.
  void OnApplicationQuit() override;

 private:
  ListenerList<> m_FixUpdateAction;
  ListenerList<> m_UpdateAction;
  ListenerList<> m_LateUpdateAction;
  ListenerList<bool> m_AppPauseAction;
  ListenerList<bool> m_PanelPauseAction;
  ListenerList<> m_AppQuitAction;
};

}  // namespace ZorvFramework
