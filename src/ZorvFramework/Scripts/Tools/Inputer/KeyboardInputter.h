#pragma once
// Watches key codes and calls a begin, a held and an end callback per key.
// A plain object: its owner calls LateUpdate once a frame.
#include <memory>
#include <vector>

#include "ZorvFramework/Scripts/Framework/Run.h"
#include "ZorvFramework/Scripts/Tools/Inputer/FrameInput.h"

namespace ZorvFramework {

class IInputter {
 public:
  virtual ~IInputter() = default;
  virtual bool isEnabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void RegisterKeyCodeMonitor(KeyCode code, Run<> begin, Run<> end, Run<> press) = 0;
  virtual void Release() = 0;
  virtual void LateUpdate() = 0;
};

class KeyboardInputter : public IInputter {
 public:
  bool isEnabled() const override { return m_IsEnable; }
  void SetEnabled(bool enabled) override { m_IsEnable = enabled; }
  // No check for a key already watched: two monitors may watch one key.
  void RegisterKeyCodeMonitor(KeyCode code, Run<> begin, Run<> end, Run<> press) override;
  // Drops every monitor; safe from inside a callback (the visit stops).
  void Release() override { m_MonitorList.reset(); }
  // From the last registered monitor to the first: begin on the first frame
  // held, held on each later one, end on the first frame up. A monitor added
  // by a callback is visited from the next frame.
  void LateUpdate() override;

 private:
  struct KeyCodeMonitor {
    Run<> m_BeginDelegate, m_EndDelegate, m_PrecessingDelegate;
    bool m_IsPrecessing = false;
    KeyCode m_KeyCode = KeyCode::None;
  };
  std::shared_ptr<std::vector<KeyCodeMonitor>> m_MonitorList;
  bool m_IsEnable = true;
};

}  // namespace ZorvFramework
