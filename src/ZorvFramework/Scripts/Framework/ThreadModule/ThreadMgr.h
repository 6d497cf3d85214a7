#pragma once
// The one hand-over from other threads: RunOnKivraThread queues an action
// under a lock, and the next frame runs the queued actions on the main thread,
// in order, outside the lock. An action bound to an object that has died is
// skipped; a plain lambda counts as bound. A throwing action ends its batch.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Core/Object.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace ZorvFramework {

// An action and, optionally, the object it belongs to. A Ref's counts are the
// main thread's, so Bound is made on the main thread; a worker thread hands
// over a plain action, which owns what it captures.
struct ThreadAction {
  std::function<void()> fn;
  Kivra::Ref<Kivra::Object> target;
  bool hasTarget = true;  // false: bound to an object that was given as null
  ThreadAction() = default;
  template <class F>
    requires std::is_invocable_v<F&>
  ThreadAction(F&& f) : fn(std::forward<F>(f)) {}  // NOLINT
  template <class F>
  static ThreadAction Bound(Kivra::Object* owner, F&& f) {
    ThreadAction a(std::forward<F>(f));
    a.target = owner;
    a.hasTarget = owner != nullptr;
    a.bound = true;
    return a;
  }
  bool Runnable() const { return fn && hasTarget && (!bound || target.IsAlive()); }
  bool bound = false;
};

class ThreadMgr : public TMonoSingleton<ThreadMgr> {
  KIVRA_COMPONENT(ThreadMgr, TMonoSingleton<ThreadMgr>)
 public:
  static constexpr const char* kSingletonPath = "[App]/ThreadMgr";

  // Safe from any thread.
  void RunOnKivraThread(ThreadAction action);
  // On a worker thread of its own; nothing waits for it.
  void RunOnWorkThread(std::function<void()> action);
  void Init();
  void Update() override;

 private:
  std::mutex m_Lock;
  std::vector<ThreadAction> m_Actions;
  std::vector<ThreadAction> m_RunTemp;
  std::atomic<bool> m_Empty{true};
};

// The general task loop: tasks and actions posted to a loop run at its passes.
class IThreadTask {
 public:
  virtual ~IThreadTask() = default;
  // True when finished; false to run again at the next pass.
  virtual bool Execute() = 0;
  virtual void ProcessResult() = 0;
};

class IThreadHandler {
 public:
  virtual ~IThreadHandler() = default;
  virtual void PostTask(std::shared_ptr<IThreadTask> task) = 0;
  virtual void PostAction(std::function<void()> action) = 0;
  virtual void Stop() = 0;
};

class TaskLoop {
 public:
  void PostTask(std::shared_ptr<IThreadTask> task);
  void PostAction(std::function<void()> action);
  bool OnceActionLoop();
  bool OnceTaskLoop();
  bool OnceLoop() {
    bool a = OnceActionLoop();
    bool t = OnceTaskLoop();
    return a || t;
  }

 private:
  std::recursive_mutex m_Lock;
  std::vector<std::shared_ptr<IThreadTask>> m_AddTaskList, m_TaskList;
  std::vector<std::function<void()>> m_AddActionList, m_ActionList;
};

class AbstractTask : public IThreadTask {
 public:
  bool Execute() override { return true; }
  void ProcessResult() override {}
};

// Computes on one handler and sends itself back to have its result processed.
class CalculateResultTask : public AbstractTask, public std::enable_shared_from_this<CalculateResultTask> {
 public:
  explicit CalculateResultTask(IThreadHandler* sourceThread) : m_SourceThread(sourceThread) {}
  void SendResult();

 private:
  IThreadHandler* m_SourceThread;
};

class ResultTask : public AbstractTask {
 public:
  explicit ResultTask(std::shared_ptr<IThreadTask> task) : m_Task(std::move(task)) {}
  bool Execute() override;

 private:
  std::shared_ptr<IThreadTask> m_Task;
};

// Runs its loop once a frame on the main thread, as an update listener of
// KivraBehaviour (dropped by itself when the handler dies).
class MainThreadHandler : public Kivra::Object, public IThreadHandler {
 public:
  MainThreadHandler();
  void PostTask(std::shared_ptr<IThreadTask> task) override { m_TaskLoop.PostTask(std::move(task)); }
  void PostAction(std::function<void()> action) override { m_TaskLoop.PostAction(std::move(action)); }
  void Stop() override {}
  void Dispose();

 private:
  void Step();
  TaskLoop m_TaskLoop;
};

// Runs its loop on a worker thread, sleeping while there is no work.
class ThreadHandler : public IThreadHandler {
 public:
  explicit ThreadHandler(std::string threadName);
  ~ThreadHandler() override;
  void PostTask(std::shared_ptr<IThreadTask> task) override;
  void PostAction(std::function<void()> action) override;
  void Stop() override;
  bool isRunning() const { return m_IsRunning; }
  void SetRunning(bool running);

 private:
  void Loop();
  void Signal();
  std::thread m_Thread;
  std::string m_ThreadName;
  TaskLoop m_TaskLoop;
  std::atomic<bool> m_IsRunning{false};
  std::mutex m_EventLock;
  std::condition_variable m_ResetEvent;
  bool m_Signalled = false;
};

}  // namespace ZorvFramework
