#pragma once
// The packages to keep up to date: checked together, updated one after
// another, with totals for a progress display. Nothing in the game adds a
// package; the owner sets the server's roots and calls CheckUpdate, then
// StartUpdate.
#include <functional>
#include <memory>
#include <vector>

#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResPackageHandler.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class ResUpdateMgr : public TSingleton<ResUpdateMgr> {
 public:
  static constexpr int RES_UPDATE_EVENT_FINISH = 1;
  using PackageListener = std::function<void(const ResPackage& package, int event)>;
  using ResultListener = std::function<void(bool)>;

  void AddPackage(const ResPackage* package, PackageListener l);
  // Hears whether anything needs fetching. Ignored while a check or update runs.
  void CheckUpdate(ResultListener checkResultListener);
  // Hears true when nothing is left to fetch. Ignored while a check or update runs.
  void StartUpdate(ResultListener updateResultListener);
  void Clear();

  bool needUpdate() const;
  float needUpdateFileSize() const;
  // Includes the bytes of the download in progress.
  float alreadyUpdateFileSize() const;
  int32_t needUpdateFileCount() const;
  int32_t alreadyUpdateFileCount() const;
  ResPackageHandler* currentUpdateHandler() const;
  bool isUpdateing() const { return m_IsUpdateing; }

 private:
  struct Wrap {
    std::unique_ptr<ResPackage> package;
    PackageListener listener;
    Kivra::Own<ResPackageHandler> handler;  // made on first use
    ResPackageHandler& Handler();
  };
  void OnPackageChecked(ResPackageHandler*);
  void EndCheck();
  void UpdateNext();
  void EndUpdate();

  std::vector<Wrap> m_UpdatePackageList;
  ResultListener m_OnCheckUpdateListener;
  ResultListener m_OnUpdateListener;
  int m_CheckFinishCount = 0;
  int m_UpdateIndex = -1;
  bool m_IsUpdateing = false;
  bool m_Checking = false;
};

}  // namespace ZorvFramework
