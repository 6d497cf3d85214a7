/*
 * Picks the user's data folder from XDG_DATA_HOME, then HOME, then the system's temporary folder,
 * skipping empty variables, and creates it before returning its path.
 */
#include "Host/Desktop/EngineOwned.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Host::Desktop {

std::string DataFolder() {
  std::string base;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.local/share";
  else
    base = std::filesystem::temp_directory_path().string();
  const std::string folder = base + "/tercet";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder;
}

}  // namespace Host::Desktop
