#pragma once
// Turns the back key, and a rightward swipe that starts at the screen's left
// edge, into BackKeyDown on the global bus. A press no listener handles gets
// the default handling: the first of each pair calls the default listener.
// A plain object: its owner calls LateUpdate once a frame, after the updates.
#include <functional>
#include <memory>

#include "Engine/Core/Math.h"
#include "ZorvFramework/Scripts/Framework/Run.h"

namespace ZorvFramework {

// The argument of BackKeyDown; a listener that handles the press marks it.
class KeyCodeEventInfo {
 public:
  void Process() { m_IsProcess = true; }
  bool IsProcess() const { return m_IsProcess; }
  void Reset() { m_IsProcess = false; }

 private:
  bool m_IsProcess = false;
};

class KeyCodeTracker {
 public:
  class PressKeyRecord {
   public:
    PressKeyRecord();
    float m_PressTime;
    // True within two seconds of game time of the press.
    bool canActionTime() const;
  };

  KeyCodeTracker() = default;
  void SetDefaultProcessListener(Run<> l) { m_DefaultProcessListener = std::move(l); }
  void LateUpdate();
  // One back press; an owner may call it to inject one.
  void ProcessKeyDown();

  static constexpr float kUnset = -99999;
  Kivra::Vec2 startPos() const { return m_startPos; }
  bool hasPressRecord() const { return m_CurPressKeyRecord != nullptr; }

 private:
  std::unique_ptr<PressKeyRecord> m_CurPressKeyRecord;
  KeyCodeEventInfo m_BackKeyDownInfo;
  Run<> m_DefaultProcessListener;
  // Unset until a pointer-down: a pointer-up on its own is no swipe.
  Kivra::Vec2 m_startPos{kUnset, kUnset};
};

}  // namespace ZorvFramework
