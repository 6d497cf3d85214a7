#pragma once
// Owns every resource object by its name, runs the kinds' load routines at
// most eight at a time in the order posted, and sweeps out, in its update
// after a release, the resources nobody holds.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/Core/IRes.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

class ResMgr : public TMonoSingleton<ResMgr>, public IEnumeratorTaskMgr {
  KIVRA_COMPONENT(ResMgr, TMonoSingleton<ResMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/ResMgr";
  static constexpr const char* INNER_RES_PACKAGE = "eirp_1988520905";
  static constexpr const char* INNER_RES_BUILDTIME = "eirv_1988520905";

  // The shipped index tables, the new-install check, then the downloaded ones.
  void Init();
  void ReloadABTable();
  void ProcessNewInstall();
  bool CheckIsNewInstall();

  // The resource of that name; made by the factory when asked and absent.
  IRes* GetRes(std::string_view name, bool createNew);
  template <class T>
  T* GetRes(std::string_view name) {
    return dynamic_cast<T*>(GetRes(name, false));
  }
  template <class T>
  Kivra::Own<T> GetAsset(std::string_view name) {
    IRes* res = GetRes(name, false);
    return res ? Kivra::Own<T>(dynamic_cast<T*>(res->asset().Get())) : Kivra::Own<T>();
  }
  int totalResCount() const { return int(m_ResList.size()); }
  void SetResMapDirty() { m_IsResMapDirty = true; }

  void PostIEnumeratorTask(IEnumeratorTask* task) override;
  // Started at once, outside the cap.
  void PostEnumeratorTask(std::function<Kivra::Task<>()> task);
  void PostIEnumerator(Kivra::Task<> routine) { (void)routine; }
  int currentCoroutineCount() const { return m_CurrentCoroutineCount; }
  int waitingTaskCount() const { return int(m_IEnumeratorTaskStack.size()); }
  int maxCoroutineCount() const { return m_MaxCoroutineCount; }

  void Dump();
  void Update() override;

  // The key of a name: letter case does not matter, except in the URL and
  // file kinds, whose names carry paths.
  static std::string Key(std::string_view name);

 private:
  void TryStartNextIEnumeratorTask();
  void OnIEnumeratorTaskFinish();
  void RemoveUnusedRes();

  struct Queued {
    IEnumeratorTask* task;
    Kivra::Own<Kivra::Object> keep;
  };
  std::unordered_map<std::string, Kivra::Own<IRes>> m_ResDictionary;
  std::vector<IRes*> m_ResList;
  int32_t m_CurrentCoroutineCount = 0;
  int32_t m_MaxCoroutineCount = 8;
  std::deque<Queued> m_IEnumeratorTaskStack;
  bool m_IsWorking = true;
  bool m_IsResMapDirty = false;
};

}  // namespace ZorvFramework
