#pragma once
// Unpacks zip archives: a file on a worker thread, reporting progress, the
// end and errors on the main thread; data in memory at once. An entry whose
// name is absolute or climbs out with ".." fails the whole archive before
// anything is written.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

using OnZipFinished = std::function<void(const std::string& zipFilePath, const std::string& m_OutDirPath)>;
using OnZipError =
    std::function<void(const std::string& zipFilePath, const std::string& m_OutDirPath, const std::string& errorMsg)>;
using OnZipProgress =
    std::function<void(const std::string& zipFilePath, const std::string& m_OutDirPath, float percent)>;

// One unpack job. The thread writes its state under a lock; the main thread
// reads it as one snapshot a tick, so a failure is never seen as a finish
// and a job never leaves unreported.
class ZipWorker {
 public:
  ZipWorker(std::string zipFilePath, std::string outDirPath, OnZipFinished finished, OnZipError error,
            OnZipProgress progress);
  ~ZipWorker();
  ZipWorker(const ZipWorker&) = delete;
  ZipWorker& operator=(const ZipWorker&) = delete;

  void Start();
  // One tick on the main thread; true once the job has reported its end.
  bool Update();
  // Callbacks never run again; the thread finishes on its own.
  void Stop() {}
  bool isFinish() const;
  // Waits for the thread (teardown).
  void Join();

  const std::string& zipFilePath() const { return m_ZipFilePath; }
  const std::string& outDirPath() const { return m_OutDirPath; }

  OnZipFinished m_OnZipFinished;
  OnZipError m_OnZipError;
  OnZipProgress m_OnZipProgress;

 private:
  struct Snapshot {
    bool isFinish = false, isError = false;
    std::string errorMsg;
    int64_t fileTotalCount = 0, fileCompletedCount = 0;
    int64_t curFileProcessByteCount = 0, curFileTotalByteCount = 0;
  };
  void Work();
  Snapshot Take() const;
  static float Progress(const Snapshot& s);

  const std::string m_ZipFilePath;
  const std::string m_OutDirPath;
  std::thread m_Thread;
  mutable std::mutex m_Lock;
  Snapshot m_State;  // written by the worker under m_Lock
};

class ZipMgr : public TMonoSingleton<ZipMgr> {
  KIVRA_COMPONENT(ZipMgr, TMonoSingleton<ZipMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Tools]/ZipMgr";

  void UnZip(const std::string& zipFilePath, const std::string& outDirPath, OnZipFinished finished,
             OnZipError error = nullptr, OnZipProgress progress = nullptr);
  // Every entry into the folder, files overwritten; false (and an error line)
  // on any failure.
  bool UnZipData(const std::vector<uint8_t>& inputData, const std::string& outDirPaht);
  // The first entry's bytes; none on any failure.
  std::optional<std::vector<uint8_t>> UnZipData(const std::vector<uint8_t>& inputData);
  // No job in progress reports anything any more.
  void Clean();
  void OnSingletonInit() override {}

  size_t jobCount() const { return m_ZipWorkerList.size(); }
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<std::unique_ptr<ZipWorker>> m_ZipWorkerList;
  std::vector<std::unique_ptr<ZipWorker>> m_Cleaned;  // still running after Clean, joined once done
};

namespace ZipArchive {
// An entry name that stays inside the folder it is unpacked into: relative,
// without a ".." part ("\\" counts as a separator).
bool IsSafeEntryName(std::string_view name);
}  // namespace ZipArchive

}  // namespace ZorvFramework
