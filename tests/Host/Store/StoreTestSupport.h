/*
 * Ties a test's folder and log capture to object lifetime, so cleanup happens however the test
 * leaves its scope. The raw file helpers let a test compare the bytes a store left behind with
 * those that were there before. The forked child is for bodies that change process-wide state,
 * such as the user id or a file size limit. Its result crosses back through a pipe as text, so
 * expectations are made in the parent.
 */
#pragma once
// Scratch folders, log capture and a forked child for the store's tests.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"

namespace StoreTest {

struct Folder {
  std::string path;
  Folder() {
    // The pid separates processes and the counter separates folders within one: the third folder
    // of process 812 ends in "812-2".
    static int n = 0;
    path = (std::filesystem::temp_directory_path() /
            ("tercet-store-" + std::to_string(getpid()) + "-" + std::to_string(n++)))
               .string();
    // Pids are reused, so a killed run may have left a folder of this name.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ec;
    // A test may have made the folder read-only, and its entries could not be unlinked then. The
    // error_code forms keep the destructor from throwing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
  std::string operator/(const std::string& name) const { return path + "/" + name; }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(path)) out.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets two listings be compared directly.
    std::sort(out.begin(), out.end());
    return out;
  }
};

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every line logged while it lives; the terminal stays quiet.
struct LogCapture {
  struct Line {
    Kivra::LogLevel level;
    std::string text;
  };
  std::vector<Line> lines;
  int hook;
  LogCapture() {
    Kivra::Log::SetEcho(false);
    // The hook holds this object's address, so the capture must stay in place until the destructor
    // removes it.
    hook = Kivra::Log::AddHook([this](Kivra::LogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); });
  }
  ~LogCapture() {
    Kivra::Log::RemoveHook(hook);
    Kivra::Log::SetEcho(true);
  }
  std::vector<std::string> At(Kivra::LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  std::vector<std::string> Errors() const { return At(Kivra::LogLevel::Error); }
};

// Runs `body` in a forked child and answers what it answered ("" for success),
// or why the child did not finish.
inline std::string InChild(const std::function<std::string()>& body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    std::string answer;
    try {
      answer = body();
    } catch (const std::exception& e) {
      answer = std::string("exception: ") + e.what();
    }
    ssize_t ignored = write(pipeFds[1], answer.data(), answer.size());
    (void)ignored;
    // Leaves without returning into the test runner or flushing stdio buffers inherited from the
    // parent. The body's locals are already destroyed, so a store opened in it has closed.
    _exit(0);
  }
  // While the parent holds a write end, read would not report end of file and the loop below would
  // hang. Draining before waitpid also lets through an answer larger than the pipe's buffer.
  close(pipeFds[1]);
  std::string answer;
  char buffer[512];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) answer.append(buffer, size_t(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A signal or a nonzero exit overrides whatever text arrived. The raw status is printed, so on
  // Linux an exit code of 3 shows as 768.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child did not finish (status " + std::to_string(status) + ")";
  return answer;
}

}  // namespace StoreTest
