/*
 * Runs work handed over from other threads. ThreadMgr collects actions under a lock and runs them
 * as one batch in Update. TaskLoop does the same for posted actions and for tasks that may need
 * several passes; MainThreadHandler drives one from the update listener, ThreadHandler one from
 * its own thread, which sleeps until signalled. A result travels back when SendResult posts a
 * ResultTask to the source handler, whose pass then calls ProcessResult.
 */
#include "ZorvFramework/Scripts/Framework/ThreadModule/ThreadMgr.h"

#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

KIVRA_REGISTER_COMPONENT(ThreadMgr)

void ThreadMgr::RunOnKivraThread(ThreadAction action) {
  std::lock_guard lock(m_Lock);
  m_Actions.push_back(std::move(action));
  m_Empty = false;
}

void ThreadMgr::RunOnWorkThread(std::function<void()> action) { std::thread(std::move(action)).detach(); }

void ThreadMgr::Init() { Log::Log_FrameWork("[ThreadMgr] init"); }

void ThreadMgr::Update() {
  // Read without the lock, so an idle frame takes none; an action queued just after this test
  // waits for the next frame.
  if (m_Empty) return;
  {
    std::lock_guard lock(m_Lock);
    m_RunTemp.clear();
    // After the swap the actions run unlocked, so one of them may queue another: it lands in
    // m_Actions and runs at the next Update.
    std::swap(m_RunTemp, m_Actions);
    m_Empty = true;
  }
  // A throw ends the batch; what is left of it is dropped.
  struct Drop {
    std::vector<ThreadAction>& batch;
    ~Drop() { batch.clear(); }
  } drop{m_RunTemp};
  for (auto& a : m_RunTemp) {
    if (!a.Runnable()) {
      if (!a.fn) throw std::bad_function_call();
      continue;
    }
    a.fn();
  }
}

void TaskLoop::PostTask(std::shared_ptr<IThreadTask> task) {
  std::lock_guard lock(m_Lock);
  m_AddTaskList.push_back(std::move(task));
}

void TaskLoop::PostAction(std::function<void()> action) {
  std::lock_guard lock(m_Lock);
  m_AddActionList.push_back(std::move(action));
}

bool TaskLoop::OnceActionLoop() {
  // Held while the actions run. Being recursive, it lets an action post to its own loop, for the
  // next pass; posts from other threads wait until this pass ends.
  std::lock_guard lock(m_Lock);
  if (!m_AddActionList.empty()) {
    for (auto& a : m_AddActionList) m_ActionList.push_back(std::move(a));
    m_AddActionList.clear();
  }
  if (m_ActionList.empty()) return false;
  auto batch = std::move(m_ActionList);
  m_ActionList.clear();
  for (auto& a : batch) a();
  return true;
}

bool TaskLoop::OnceTaskLoop() {
  std::lock_guard lock(m_Lock);
  if (!m_AddTaskList.empty()) {
    for (auto& t : m_AddTaskList) m_TaskList.push_back(std::move(t));
    m_AddTaskList.clear();
  }
  if (m_TaskList.empty()) return false;
  std::vector<std::shared_ptr<IThreadTask>> finished;
  auto tasks = m_TaskList;
  for (auto& t : tasks)
    if (t->Execute()) finished.push_back(t);
  // Unfinished tasks stay for the next pass. The answer is true even if none finished, so a
  // ThreadHandler keeps looping without sleep while a task remains.
  std::erase_if(m_TaskList, [&](const std::shared_ptr<IThreadTask>& t) {
    return std::find(finished.begin(), finished.end(), t) != finished.end();
  });
  return true;
}

void CalculateResultTask::SendResult() {
  // The task must already be owned by a shared_ptr, and the source handler must outlive it, being
  // held by bare pointer.
  if (m_SourceThread) m_SourceThread->PostTask(std::make_shared<ResultTask>(shared_from_this()));
}

bool ResultTask::Execute() {
  if (m_Task) m_Task->ProcessResult();
  return true;
}

MainThreadHandler::MainThreadHandler() {
  if (KivraBehaviour* k = KivraBehaviour::S())
    k->AddUpdateListener(KivraBehaviour::Action(this, &MainThreadHandler::Step));
}

void MainThreadHandler::Step() {
  try {
    m_TaskLoop.OnceActionLoop();
    m_TaskLoop.OnceTaskLoop();
  } catch (const std::exception& ex) {
    Kivra::Log::Error(std::string("main_thread:") + ex.what());
  } catch (...) {
    Kivra::Log::Error("main_thread:unknown exception");
  }
}

void MainThreadHandler::Dispose() {
  Kivra::Log::Error("kivra main thread dispose");
  if (KivraBehaviour* k = KivraBehaviour::S())
    k->RemoveUpdateListener(KivraBehaviour::Action(this, &MainThreadHandler::Step));
}

ThreadHandler::ThreadHandler(std::string threadName) : m_ThreadName(std::move(threadName)) {
  m_IsRunning = true;
  // Started last: Loop would end at once if it saw m_IsRunning still false.
  m_Thread = std::thread([this] { Loop(); });
}

ThreadHandler::~ThreadHandler() {
  Stop();
  if (m_Thread.joinable()) m_Thread.join();
}

void ThreadHandler::Signal() {
  {
    std::lock_guard lock(m_EventLock);
    // The flag keeps a signal that arrives while the loop is busy, so its next wait returns at
    // once.
    m_Signalled = true;
  }
  m_ResetEvent.notify_one();
}

void ThreadHandler::SetRunning(bool running) {
  m_IsRunning = running;
  Signal();
}

void ThreadHandler::Loop() {
  while (m_IsRunning) {
    bool worked = false;
    try {
      bool a = m_TaskLoop.OnceActionLoop();
      bool t = m_TaskLoop.OnceTaskLoop();
      // Both passes run before the test; joining the calls with || would skip the tasks whenever
      // an action ran.
      worked = a || t;
    } catch (const std::exception& ex) {
      Kivra::Log::Error(std::string("work_thread:") + ex.what());
    } catch (...) {  // anything escaping a thread would end the process
      Kivra::Log::Error("work_thread:unknown exception");
    }
    if (!worked) {
      std::unique_lock lock(m_EventLock);
      m_ResetEvent.wait(lock, [this] { return m_Signalled; });
      m_Signalled = false;
    }
  }
}

void ThreadHandler::PostTask(std::shared_ptr<IThreadTask> task) {
  if (!m_IsRunning) {
    Log::w("Work Thread Not Start.");
    return;
  }
  m_TaskLoop.PostTask(std::move(task));
  Signal();
}

void ThreadHandler::PostAction(std::function<void()> action) {
  if (!m_IsRunning) {
    Log::w("Work Thread Not Start.");
    return;
  }
  m_TaskLoop.PostAction(std::move(action));
  Signal();
}

// Does not wait: the loop ends after its current pass, and the destructor joins the thread.
void ThreadHandler::Stop() { SetRunning(false); }

}  // namespace ZorvFramework
