#pragma once
// A fresh folder under the build's temporary space, removed afterwards; also
// the data folder while it lives.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

struct ScratchFolder {
  std::string path;
  std::string oldXdg;
  bool hadXdg = false;
  ScratchFolder() {
    path = (std::filesystem::temp_directory_path() /
            ("tercet-test-" + std::to_string(getpid()) + "-" + std::to_string(counter()++)))
               .string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    if (const char* x = std::getenv("XDG_DATA_HOME")) {
      hadXdg = true;
      oldXdg = x;
    }
    setenv("XDG_DATA_HOME", path.c_str(), 1);
  }
  ~ScratchFolder() {
    if (hadXdg)
      setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(path);
  }
  static int& counter() {
    static int n = 0;
    return n;
  }
};
