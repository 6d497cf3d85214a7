#include "Engine/Core/Clock.h"
#include "Engine/UI/UISystem.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"
#include "ZorvFramework/Scripts/Tools/Inputer/FrameInput.h"
#include "ZorvFramework/Scripts/Tools/Inputer/GlobalVar.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyCodeTracker.h"
#include "ZorvFramework/Scripts/Tools/Inputer/KeyboardInputter.h"

namespace ZorvFramework {

int FrameInput::screenWidth() { return int(Kivra::UISystem::Get().screenSize().x); }

KeyCodeTracker::PressKeyRecord::PressKeyRecord() : m_PressTime(Kivra::Clock::Current().time()) {}

bool KeyCodeTracker::PressKeyRecord::canActionTime() const {
  return Kivra::Clock::Current().time() - m_PressTime <= 2.0f;
}

void KeyCodeTracker::LateUpdate() {
  if (!GlobalVar::KeycodeTrackerLock) return;
  if (FrameInput::GetKeyDown(KeyCode::Escape)) ProcessKeyDown();
  if (FrameInput::GetMouseButtonDown(0)) {
    Kivra::Vec2 p = FrameInput::mousePosition();
    m_startPos = p.x <= float(FrameInput::screenWidth() / 8) ? p : Kivra::Vec2(kUnset, kUnset);
  }
  if (FrameInput::GetMouseButtonUp(0) && m_startPos.x != kUnset) {
    if (FrameInput::mousePosition().x - m_startPos.x >= 150) {
      ProcessKeyDown();
      m_startPos = {kUnset, kUnset};
    }
  }
}

void KeyCodeTracker::ProcessKeyDown() {
  m_BackKeyDownInfo.Reset();
  EnumEventSystem::S().Send(EngineEventID::BackKeyDown, EventParams{std::any(&m_BackKeyDownInfo)});
  if (m_BackKeyDownInfo.IsProcess()) return;
  if (!m_CurPressKeyRecord) {
    m_CurPressKeyRecord = std::make_unique<PressKeyRecord>();
    if (m_DefaultProcessListener) m_DefaultProcessListener();
  } else {
    m_CurPressKeyRecord.reset();
  }
}

void KeyboardInputter::RegisterKeyCodeMonitor(KeyCode code, Run<> begin, Run<> end, Run<> press) {
  if (!m_MonitorList) m_MonitorList = std::make_shared<std::vector<KeyCodeMonitor>>();
  m_MonitorList->push_back({std::move(begin), std::move(end), std::move(press), false, code});
}

void KeyboardInputter::LateUpdate() {
  if (!m_IsEnable || !m_MonitorList) return;
  auto list = m_MonitorList;  // kept while a callback releases the inputter
  for (size_t i = list->size(); i-- > 0;) {
    if (m_MonitorList != list) return;  // released: nothing left to visit
    KeyCodeMonitor& m = (*list)[i];
    const bool held = FrameInput::GetKey(m.m_KeyCode);
    Run<> call;
    if (held && !m.m_IsPrecessing) {
      m.m_IsPrecessing = true;
      call = m.m_BeginDelegate;
    } else if (held) {
      call = m.m_PrecessingDelegate;
    } else if (m.m_IsPrecessing) {
      m.m_IsPrecessing = false;
      call = m.m_EndDelegate;
    }
    // A copy: the callback may register monitors and move the list.
    if (call) call();
  }
}

}  // namespace ZorvFramework
