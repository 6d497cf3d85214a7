#include "Host/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "Engine/Core/Log.h"

namespace Host {

InstanceLock::InstanceLock(const std::string& dataFolder) {
  std::error_code ec;
  std::filesystem::create_directories(dataFolder, ec);
  const std::string path = dataFolder + "/instance.lock";
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    held_ = true;  // nothing to share a lock on; the store will say why
    return;
  }
  // flock, not fcntl locks: it belongs to this open file, so a second open in
  // the same process (a test) is refused as another process would be.
  held_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
  if (!held_) {
    ::close(fd_);
    fd_ = -1;
  }
}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool ClaimSingleInstance(const std::string& dataFolder) {
  static std::unique_ptr<InstanceLock> lock;
  if (lock && lock->held()) return true;
  lock = std::make_unique<InstanceLock>(dataFolder);
  if (lock->held()) return true;
  Kivra::Log::Errorf("Tercet is already running on the data folder {}; this copy exits.", dataFolder);
  return false;
}

}  // namespace Host
