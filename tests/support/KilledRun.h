#pragma once
// Plays part of a session in a child process on the device's data folder,
// with every frame on disk as it ends, and kills it where the test says; the
// parent then starts the device again on what reached the disk.
//
//   KilledRun(device, [&] { pay(); device.Step(); });  // killed after one frame
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "Engine/Core/Log.h"
#include "Host/Desktop/Store/SqliteStore.h"
#include "support/PlayerDevice.h"

namespace TestSupport {

inline void KilledRun(PlayerDevice& device, const std::function<void()>& play) {
  device.engine.reset();
  const pid_t pid = fork();
  if (pid == 0) {
    Kivra::Log::SetEcho(false);
    Host::StoreOptions inlineWrites;
    inlineWrites.inlineWrites = true;
    Host::SqliteStore::SetDefaults(inlineWrites);
    device.Start();
    play();
    raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the killed run ended with " << status;
  device.Start();
}

}  // namespace TestSupport
