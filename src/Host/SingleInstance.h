#pragma once
// One copy of the game per data folder: two would each keep the player's
// state in memory and overwrite each other's progress.
#include <string>

namespace Host {

// Held while it lives; the lock goes with the process, also after a kill.
class InstanceLock {
 public:
  explicit InstanceLock(const std::string& dataFolder);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // False only when another process holds the folder. A folder where no lock
  // file can be made (read-only) counts as free: the store reports that.
  bool held() const { return held_; }

 private:
  int fd_ = -1;
  bool held_ = false;
};

// For the app's main, before anything else: answers false, after saying so
// in the log, when another copy already runs on this folder; main then exits.
// The lock is kept until the process ends.
bool ClaimSingleInstance(const std::string& dataFolder);

}  // namespace Host
