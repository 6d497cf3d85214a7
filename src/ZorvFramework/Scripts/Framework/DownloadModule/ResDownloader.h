#pragma once
// The queue of download tasks, keyed by their local file and served one at a
// time through the in-memory downloader, the newest first. A task no longer
// wanted when its turn comes is told it failed and dropped. Every task added
// hears exactly one result, unless it is withdrawn first.
#include <map>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Framework/ResModule/Kinds/IDownloadTask.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class ResDownloader : public TSingleton<ResDownloader> {
 public:
  // A second task for a file already queued is refused: it hears a failure.
  void AddDownloadTask(IDownloadTask* res);
  // Withdraws a task; the one downloading is stopped, and the next starts.
  bool RemoveDownloadTask(IDownloadTask* res);
  bool HasDownloadTask(IDownloadTask* res) const;

  IDownloadTask* downloadingTask() const { return m_DownloadingTask; }
  size_t waitingCount() const { return m_WaitDownloadList.size(); }

 private:
  void TryStartNextTask();
  IDownloadTask* PopNextTask();
  void OnProgress(int64_t download, int64_t total);
  void OnError(const std::string& errorMsg);
  void OnFinished(const std::string& fileName, int64_t download, int64_t total);

  std::map<std::string, IDownloadTask*> m_AllDownloadTaskMap;
  std::vector<IDownloadTask*> m_WaitDownloadList;
  IDownloadTask* m_DownloadingTask = nullptr;
  bool m_Starting = false;
};

}  // namespace ZorvFramework
