/*
 * Serves queued resource tasks one by one through the in-memory downloader. A task stays in the
 * map from being accepted until its result or withdrawal, and in the waiting list until its turn.
 * Results come back through OnError and OnFinished, which settle the current task and start the
 * next. A task's bookkeeping is removed before it is told its result, because it may call back
 * into the queue from there.
 */
#include "ZorvFramework/Scripts/Framework/DownloadModule/ResDownloader.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/DownloadModule/WWWDownloader.h"

namespace ZorvFramework {

namespace {
// Where the resource kinds find the downloader: this engine's queue.
struct Installed final : IResDownloader {
  void AddDownloadTask(IDownloadTask* task) override { ResDownloader::S().AddDownloadTask(task); }
  void RemoveDownloadTask(IDownloadTask* task) override { ResDownloader::S().RemoveDownloadTask(task); }
};
Installed g_installed;
// Runs the installation while the program's static objects are set up; the comma expression just
// supplies a value for the constant. g_installed stands above it so that it is constructed first.
[[maybe_unused]] const bool g_install = (IResDownloader::Install(&g_installed), true);
}  // namespace

// A result can arrive before this returns: a duplicate, a task no longer needed and one the
// downloader refuses all fail during the call.
void ResDownloader::AddDownloadTask(IDownloadTask* res) {
  if (!res) return;
  const std::string path = res->localResPath();
  if (auto it = m_AllDownloadTaskMap.find(path); it != m_AllDownloadTaskMap.end()) {
    if (it->second == res) return;  // already queued
    Kivra::Log::Error("ResDownloader: a download to this file is already queued: " + path);
    res->OnDownLoadResult(false);
    return;
  }
  m_AllDownloadTaskMap.emplace(path, res);
  m_WaitDownloadList.push_back(res);
  TryStartNextTask();
}

bool ResDownloader::RemoveDownloadTask(IDownloadTask* res) {
  if (!res) return true;
  auto it = m_AllDownloadTaskMap.find(res->localResPath());
  // The pointer is compared as well as the path, so a task refused as a duplicate cannot withdraw
  // the one that holds the entry.
  if (it == m_AllDownloadTaskMap.end() || it->second != res) return true;
  m_AllDownloadTaskMap.erase(it);
  std::erase(m_WaitDownloadList, res);
  if (m_DownloadingTask == res) {
    // Its result would reach an object that no longer wants it.
    m_DownloadingTask = nullptr;
    if (WWWDownloader* www = WWWDownloader::S()) www->Abort();
    TryStartNextTask();
  }
  return true;
}

bool ResDownloader::HasDownloadTask(IDownloadTask* res) const {
  if (!res) return false;
  auto it = m_AllDownloadTaskMap.find(res->localResPath());
  return it != m_AllDownloadTaskMap.end() && it->second == res;
}

void ResDownloader::TryStartNextTask() {
  // The loop below looks at the list again after each failed task, so it picks up whatever the
  // nested call added.
  if (m_Starting) return;  // a result being delivered below added or removed a task
  m_Starting = true;
  while (!m_DownloadingTask) {
    WWWDownloader* www = WWWDownloader::S();
    // Without a downloader nothing is popped, and the tasks keep waiting for a later call.
    IDownloadTask* next = www ? PopNextTask() : nullptr;
    if (!next) {
      if (www) www->Clear();
      break;
    }
    // Set before the task is handed over, because the callbacks find their task through this
    // field.
    m_DownloadingTask = next;
    Kivra::Ref<ResDownloader> self(this);
    const bool started = www->AddDownloadTask(
        next->url(), next->localResPath(), next->fileSize(),
        [self](int64_t download, int64_t total) {
          if (self) self->OnProgress(download, total);
        },
        [self](const std::string& msg) {
          if (self) self->OnError(msg);
        },
        [self](const std::string& file, int64_t d, int64_t t) {
          if (self) self->OnFinished(file, d, t);
        },
        nullptr,
        [self, next](const std::string& raw) {
          // Data for a task that is no longer the current one is rejected without asking that
          // task.
          return self && self->m_DownloadingTask == next && next->OnValidCheck(raw);
        },
        next->logError());
    if (!started) {  // refused: it fails, and the queue goes on
      m_AllDownloadTaskMap.erase(next->localResPath());
      m_DownloadingTask = nullptr;
      next->OnDownLoadResult(false);
      continue;
    }
    next->DeleteOldResFile();
  }
  m_Starting = false;
}

IDownloadTask* ResDownloader::PopNextTask() {
  while (!m_WaitDownloadList.empty()) {
    // Taking from the back serves the newest first: with A, B and C waiting, C goes next.
    IDownloadTask* task = m_WaitDownloadList.back();
    m_WaitDownloadList.pop_back();
    if (task->needDownload()) return task;
    m_AllDownloadTaskMap.erase(task->localResPath());
    task->OnDownLoadResult(false);
  }
  return nullptr;
}

void ResDownloader::OnProgress(int64_t download, int64_t total) {
  // The task takes the total first and the downloaded count second, the reverse of the callback's
  // order.
  if (m_DownloadingTask) m_DownloadingTask->SetDownloadProgress(int32_t(total), int32_t(download));
}

void ResDownloader::OnError(const std::string& errorMsg) {
  if (IDownloadTask* task = m_DownloadingTask) {
    Log::i("ResDownloader: Downloading Error:" + errorMsg);
    // With its entry gone and no current task, a task that adds itself again from OnDownLoadResult
    // is accepted as new. The call at the end then finds a task running and does nothing.
    m_AllDownloadTaskMap.erase(task->localResPath());
    m_DownloadingTask = nullptr;
    task->OnDownLoadResult(false);
  }
  TryStartNextTask();
}

void ResDownloader::OnFinished(const std::string& fileName, int64_t, int64_t) {
  // An answer counts as success only if its file is the current task's; in all three cases the
  // queue moves on afterwards.
  if (!m_DownloadingTask) {
    Kivra::Log::Error("ResDownloader: Error, Current Res Begin Download Is Null...");
  } else if (fileName != m_DownloadingTask->localResPath()) {
    Kivra::Log::Error("ResDownloader: Error, Not Current Res Begin Download...");
    IDownloadTask* task = m_DownloadingTask;  // told it failed, so that nothing waits for it for ever
    m_AllDownloadTaskMap.erase(task->localResPath());
    m_DownloadingTask = nullptr;
    task->OnDownLoadResult(false);
  } else {
    IDownloadTask* task = m_DownloadingTask;
    m_AllDownloadTaskMap.erase(task->localResPath());
    m_DownloadingTask = nullptr;
    task->OnDownLoadResult(true);
  }
  TryStartNextTask();
}

}  // namespace ZorvFramework
