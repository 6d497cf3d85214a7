/*
 * Keeps timed callbacks in two min-heaps ordered by due time, one for each clock. Post registers
 * an item in the id map, which owns it, and puts a bare pointer in a heap. Update reads both
 * clocks, then Fire pops what is due, runs it, and either inserts it again or unregisters it.
 * Cancelling only disables an item; its heap entry goes when it reaches the top.
 */
#include "ZorvFramework/Scripts/Framework/TimerModule/Timer.h"

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/EventModule/EnumEventSystem.h"

namespace ZorvFramework {

// Runs before the other components each frame.
KIVRA_REGISTER_COMPONENT_ORDERED(Timer, -1000)

Kivra::Own<Timer::TimeItem> Timer::TimeItem::Allocate(Run<int> callback, float delay, int repeat) {
  auto item = ObjectPool<TimeItem>::S().Allocate();
  item->Set(std::move(callback), delay, repeat);
  return item;
}

void Timer::TimeItem::Set(Run<int> callback, float delay, int repeat) {
  m_Callback = std::move(callback);
  m_CallbackTick = 0;
  m_DelayTime = delay;
  m_RepeatCount = repeat;
}

void Timer::TimeItem::OnTimeTick() {
  if (m_Callback) {
    ++m_CallbackTick;
    // Held outside the item while it runs: a callback that cancels its own
    // item must not free the closure it is running in.
    Run<int> running = std::move(m_Callback);
    m_Callback = nullptr;
    try {
      running(m_CallbackTick);
    } catch (const std::exception& e) {
      Kivra::Log::Error(e.what());
    } catch (...) {
      Kivra::Log::Error("timer callback failed");
    }
    // The callback is put back only if the item was not cancelled and got no new callback during
    // the call.
    if (m_IsEnable && !m_Callback) m_Callback = std::move(running);
  }
  // A count of 3 goes 2, 1, 0 and so gives three calls. A negative count is left alone and repeats
  // without end.
  if (m_RepeatCount > 0) --m_RepeatCount;
}

void Timer::TimeItem::Cancel() {
  if (!m_IsEnable) return;
  m_IsEnable = false;
  m_Callback = nullptr;
}

Timer::TimeItem* Timer::TimeItem::GetTimeItemByID(int id) {
  Timer* t = Timer::S();
  if (!t) return nullptr;
  std::lock_guard lock(t->m_MapLock);
  auto it = t->m_TimeItemMap.find(id);
  return it == t->m_TimeItemMap.end() ? nullptr : it->second.Get();
}

void Timer::TimeItem::OnCacheReset() {
  m_Callback = nullptr;
  m_CallbackTick = 0;
  // Set does not touch this flag, so a cancelled item can be used again only after this reset.
  m_IsEnable = true;
  m_HeapIndex = 0;
  m_ID = -1;
}

void Timer::TimeItem::Recycle2Cache() { ObjectPool<TimeItem>::S().Recycle(this); }

void Timer::Register(TimeItem* item) {
  item->m_ID = ++s_NextID;
  std::lock_guard lock(m_MapLock);
  m_TimeItemMap[item->m_ID] = Kivra::Own<TimeItem>(item);
}

void Timer::Unregister(TimeItem* item) {
  // The map may hold the last reference, so this one keeps the item alive from the erase until it
  // is recycled.
  Kivra::Own<TimeItem> keep(item);
  {
    std::lock_guard lock(m_MapLock);
    m_TimeItemMap.erase(item->m_ID);
  }
  item->Recycle2Cache();
}

int Timer::Post(BinaryHeap<TimeItem*>& heap, float now, Run<int> callback, float delay, int repeat) {
  auto item = TimeItem::Allocate(std::move(callback), delay, repeat);
  Register(item.Get());
  // Set before the insert, because the heap orders by it. The start is the time read at the last
  // Update or StartMgr, not the clock at this moment.
  item->m_SortScore = now + delay;
  heap.Insert(item.Get());
  return item->m_ID;
}

int Timer::Post2Scale(Run<int> callback, float delay, int repeat) {
  return Post(m_ScaleTimeHeap, m_CurrentScaleTime, std::move(callback), delay, repeat);
}

int Timer::Post2Really(Run<int> callback, float delay, int repeat) {
  return Post(m_UnScaleTimeHeap, m_CurrentUnScaleTime, std::move(callback), delay, repeat);
}

int Timer::Post2Really(Run<int> callback, const Kivra::DateTime& toTime) {
  const int64_t ticks = (toTime - Kivra::DateTime::Now()).ticks();
  float delay = 0;
  if (ticks <= -Kivra::TimeSpan::kTicksPerSecond)
    Log::w("Timer Set Pass Time...");
  else
    delay = float(ticks / Kivra::TimeSpan::kTicksPerSecond);  // whole seconds, toward zero
  return Post2Really(std::move(callback), delay, 1);
}

bool Timer::Cancel(int id) {
  std::lock_guard lock(m_MapLock);
  auto it = m_TimeItemMap.find(id);
  if (it == m_TimeItemMap.end()) return false;
  it->second->Cancel();
  return true;
}

bool Timer::RearmCurrent(float delay, int repeat) {
  if (!m_Firing || !m_Firing->m_IsEnable) return false;
  m_Firing->m_DelayTime = delay;
  // The call running now counts its tick off after it returns.
  m_Firing->m_RepeatCount = repeat > 0 ? repeat + 1 : repeat;
  return true;
}

void Timer::ResetMgr() {
  m_UnScaleTimeHeap = BinaryHeap<TimeItem*>(10, eBinaryHeapSortMode::kMin);
  m_ScaleTimeHeap = BinaryHeap<TimeItem*>(10, eBinaryHeapSortMode::kMin);
}

void Timer::StartMgr() {
  m_CurrentUnScaleTime = Kivra::Clock::Current().unscaledTime();
  m_CurrentScaleTime = Kivra::Clock::Current().time();
}

void Timer::Fire(BinaryHeap<TimeItem*>& heap, float now) {
  while (TimeItem* top = heap.Top()) {
    // The test is strict: an item due exactly now waits. An item posted or repeated with delay 0
    // is therefore left for a later frame instead of keeping this loop going. Disabled items at
    // the top are cleared out even before they are due.
    if (top->m_IsEnable && !(top->m_SortScore < now)) break;
    heap.Pop();
    Kivra::Own<TimeItem> keep(top);
    if (!top->m_IsEnable) {
      Unregister(top);
      continue;
    }
    // RearmCurrent finds its item through m_Firing. m_MapLock is not held during the call, so a
    // callback may post or cancel timers.
    TimeItem* outer = std::exchange(m_Firing, top);
    top->OnTimeTick();
    m_Firing = outer;
    if (top->m_IsEnable && top->NeedRepeat()) {
      // Counted from this frame, not from the old due time: an item due at 5.0 with delay 1 that
      // fires at 5.3 is next due at 6.3. Missed periods are not made up.
      top->m_SortScore = now + top->m_DelayTime;
      heap.Insert(top);
    } else {
      Unregister(top);
    }
  }
}

void Timer::Update() {
  const auto& clock = Kivra::Clock::Current();
  m_CurrentUnScaleTime = clock.unscaledTime();
  m_CurrentScaleTime = clock.time();
  Fire(m_UnScaleTimeHeap, m_CurrentUnScaleTime);
  Fire(m_ScaleTimeHeap, m_CurrentScaleTime);
}

int Timer::DayOfYear() { return Kivra::DateTime::Now().DayOfYear(); }

void Timer::OnSingletonInit() {
  m_UnScaleTimeHeap.Clear();
  m_ScaleTimeHeap.Clear();
  // Must come before the post below: the stored times start at -1, which would make the first
  // check due at 59 instead of 60 s from now.
  StartMgr();
  m_LastDay4Year = DayOfYear();
  Kivra::Ref<Timer> self(this);
  Post2Really(
      [self](int) {
        Timer* t = self.Get();
        if (!t) return;
        int today = DayOfYear();
        // Tested for difference, not for growth, so the step from day 365 to day 1 counts as a
        // change.
        if (today == t->m_LastDay4Year) return;
        t->m_LastDay4Year = today;
        EnumEventSystem::S().Send(EngineEventID::OnDateUpdate);
      },
      60, -1);
}

void TimerHelper::Add(int id) {
  if (!m_IsUseAble) {
    Kivra::Log::Error("TimeHelper Not Use Able...");
    return;
  }
  m_TimeItemList.push_back(id);
}

void TimerHelper::Clear() {
  // Ids of items that are already gone do no harm: Cancel finds nothing and answers false.
  for (auto it = m_TimeItemList.rbegin(); it != m_TimeItemList.rend(); ++it)
    if (Timer* t = Timer::S()) t->Cancel(*it);
  m_TimeItemList.clear();
}

}  // namespace ZorvFramework
