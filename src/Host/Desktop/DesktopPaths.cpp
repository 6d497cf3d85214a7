/*
 * Finds the program's folder, the assets beneath it and the user's data folder. A folder given to
 * SetAppFolder wins over the executable's own, and g_lock guards that setting.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "Host/Paths.h"

namespace Host {

namespace {
std::mutex g_lock;
std::string g_appFolder;
}  // namespace

std::string AppFolder() {
  std::lock_guard guard(g_lock);
  if (!g_appFolder.empty()) return g_appFolder;
  std::error_code ec;
  // On Linux this link names the running executable, so /opt/game/run gives /opt/game whatever the
  // working directory.
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path().string();
  return exe.parent_path().string();
}

std::string AssetsFolder() { return AppFolder() + "/assets"; }

std::string DataFolder() {
  std::string base;
  // A variable that is set but empty counts as missing.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = std::filesystem::temp_directory_path().string();
  std::string folder = base + "/tercet";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

void SetAppFolder(std::string folder) {
  std::lock_guard guard(g_lock);
  // An empty string brings back the executable's folder.
  g_appFolder = std::move(folder);
}

}  // namespace Host
