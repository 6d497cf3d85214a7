/*
 * Reads and writes whole files and answers simple questions about files and folders. Both
 * WriteFile overloads go through WriteAtomic, and ReadFileBytes is built on ReadFile. Filesystem
 * calls take an error code, so a refused operation becomes a return value, while ReadFile reports
 * an unreadable file by throwing.
 */
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace fs = std::filesystem;

namespace ZorvFramework {

namespace {
// Beside the target, then renamed over it, so a full disk or a crash never
// leaves half a file where the old one was.
bool WriteAtomic(std::string_view path, const char* data, size_t size) {
  const fs::path target{std::string(path)};
  // In the target's own folder, so the rename stays within one filesystem and replaces the file in
  // one step. The process id keeps two processes from sharing a temporary file.
  const fs::path temp = target.string() + ".tmp" + std::to_string(::getpid());
  {
    // The stream lives only in this block, so the file is closed before it is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log::e("write file error:" + std::string(path) + ": " + std::strerror(errno));
      return false;
    }
    out.write(data, std::streamsize(size));
    // Pushes the buffered bytes out now, so that a full disk shows in the stream state before the
    // old file is replaced.
    out.flush();
    if (!out) {
      Log::e("write file error:" + std::string(path) + ": the write failed");
      out.close();
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    // Logged before the clean-up, because the removal reuses `ec` and would overwrite the reason.
    Log::e("write file error:" + ec.message());
    fs::remove(temp, ec);
    return false;
  }
  return true;
}
}  // namespace

// False for a folder, and also when the path cannot be examined.
bool IOHelper::IsFileExist(std::string_view path) {
  std::error_code ec;
  return !path.empty() && fs::is_regular_file(fs::path(std::string(path)), ec);
}

bool IOHelper::CheckDir(std::string_view path, bool create) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::path dir{std::string(path)};
  if (fs::is_directory(dir, ec)) return true;
  if (!create) return false;
  fs::create_directories(dir, ec);
  // Asks the disk again, since create_directories answers false when it made nothing, for instance
  // because another process was faster.
  return fs::is_directory(dir, ec);
}

bool IOHelper::WriteFile(std::string_view path, std::string_view contents) {
  return WriteAtomic(path, contents.data(), contents.size());
}

bool IOHelper::WriteFile(std::string_view path, const std::vector<uint8_t>& data) {
  return WriteAtomic(path, reinterpret_cast<const char*>(data.data()), data.size());
}

// Only an empty path answers null; a missing file throws IOError.
std::optional<std::string> IOHelper::ReadFile(std::string_view path) {
  if (path.empty()) {
    Log::e("read file error:" + std::string(path) + " is null");
    return std::nullopt;
  }
  std::ifstream in(std::string(path), std::ios::binary);
  if (!in) throw IOError("cannot read " + std::string(path) + ": " + std::strerror(errno));
  std::stringstream text;
  text << in.rdbuf();
  // An empty file sets the fail bit on `text`, not on `in`, so it passes here and gives an empty
  // string.
  if (in.bad()) throw IOError("cannot read " + std::string(path));
  return text.str();
}

// An IOError from ReadFile passes through to the caller.
std::optional<std::vector<uint8_t>> IOHelper::ReadFileBytes(std::string_view path) {
  if (path.empty()) {
    Kivra::Log::Error("read file error:" + std::string(path) + " is null");
    return std::nullopt;
  }
  auto text = ReadFile(path);
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

// The answer tells whether a regular file was there; an error during the removal is not reported.
bool IOHelper::DeleteFile(std::string_view path) {
  if (!IsFileExist(path)) return false;
  std::error_code ec;
  fs::remove(fs::path(std::string(path)), ec);
  return true;
}

}  // namespace ZorvFramework
