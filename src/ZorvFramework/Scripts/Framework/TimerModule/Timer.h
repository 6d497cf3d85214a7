#pragma once
// Delayed and repeating callbacks on game time (scaled) or real time, by id.
// Items due in a frame fire in due-time order, real-time ones first; one
// posted during a frame fires in a later frame. Every 60 s of real time the
// day of the year is checked and OnDateUpdate sent when it changed.
#include <mutex>
#include <unordered_map>

#include "Engine/Core/DateTime.h"
#include "ZorvFramework/Scripts/Framework/ObjectPoolModule/ObjectPool.h"
#include "ZorvFramework/Scripts/Framework/Run.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"
#include "ZorvFramework/Scripts/Tools/DataStructures/BinaryHeap.h"

namespace ZorvFramework {

class Timer : public TMonoSingleton<Timer> {
  KIVRA_COMPONENT(Timer, TMonoSingleton<Timer>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/Timer";

  class TimeItem : public Kivra::Object, public ICacheAble, public ICacheType, public IBinaryHeapElement<TimeItem*> {
   public:
    static Kivra::Own<TimeItem> Allocate(Run<int> callback, float delay, int repeat);
    void Set(Run<int> callback, float delay, int repeat);
    void OnTimeTick();
    bool NeedRepeat() const { return m_RepeatCount != 0; }
    float DelayTime() const { return m_DelayTime; }
    void Cancel();
    bool isEnable() const { return m_IsEnable; }
    int id() const { return m_ID; }
    static TimeItem* GetTimeItemByID(int id);

    float sortScore() const override { return m_SortScore; }
    void SetHeapIndex(int i) override { m_HeapIndex = i; }
    void RebuildHeap(BinaryHeap<TimeItem*>& heap) override { heap.RebuildAtIndex(m_HeapIndex); }
    void OnCacheReset() override;
    void Recycle2Cache() override;

   private:
    friend class Timer;
    int m_ID = -1;
    Run<int> m_Callback;
    int m_CallbackTick = 0;
    float m_DelayTime = 0;
    int m_RepeatCount = 0;
    float m_SortScore = 0;
    int m_HeapIndex = 0;
    bool m_IsEnable = true;
  };

  int Post2Scale(Run<int> callback, float delay, int repeat = 1);
  int Post2Really(Run<int> callback, float delay, int repeat = 1);
  // One call at a local date and time; one a second or more past fires next frame.
  int Post2Really(Run<int> callback, const Kivra::DateTime& toTime);
  bool Cancel(int id);
  // From a callback, for its own item: called again `delay` after this call
  // and then every `delay`, `repeat` more times (-1: for good), as if posted
  // anew but without making another item; the tick count goes on. False
  // outside a callback or for a cancelled item.
  bool RearmCurrent(float delay, int repeat = 1);
  float currentScaleTime() const { return m_CurrentScaleTime; }
  float currentUnScaleTime() const { return m_CurrentUnScaleTime; }
  void ResetMgr();
  void StartMgr();
  void Dump() {}

  void OnSingletonInit() override;
  void Update() override;

 private:
  int Post(BinaryHeap<TimeItem*>& heap, float now, Run<int> callback, float delay, int repeat);
  void Register(TimeItem* item);
  void Unregister(TimeItem* item);
  void Fire(BinaryHeap<TimeItem*>& heap, float now);
  static int DayOfYear();

  BinaryHeap<TimeItem*> m_UnScaleTimeHeap{128, eBinaryHeapSortMode::kMin};
  BinaryHeap<TimeItem*> m_ScaleTimeHeap{128, eBinaryHeapSortMode::kMin};
  float m_CurrentUnScaleTime = -1;
  float m_CurrentScaleTime = -1;
  int m_LastDay4Year = 0;
  std::mutex m_MapLock;
  std::unordered_map<int, Kivra::Own<TimeItem>> m_TimeItemMap;  // keeps registered items
  TimeItem* m_Firing = nullptr;                                 // the item whose callback runs
  static inline int s_NextID = 0;
};

// Remembers timer ids so they can be cancelled together.
class TimerHelper {
 public:
  void Add(int id);
  void Clear();

 private:
  std::vector<int> m_TimeItemList;
  bool m_IsUseAble = true;
};

}  // namespace ZorvFramework
