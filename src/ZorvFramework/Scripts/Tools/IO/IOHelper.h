#pragma once
// Whole-file reads and writes. Writes never throw (a failure is logged);
// ReadFile throws IOError for an existing path it cannot read.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ZorvFramework {

class IOError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IOHelper {
 public:
  static bool IsFileExist(std::string_view path);
  // Whether the folder exists, made first when `create` is set.
  static bool CheckDir(std::string_view path, bool create);
  // Replaces the file; false (and "write file error:" on the Error channel)
  // when the disk refused. A half-written file never replaces the old one.
  static bool WriteFile(std::string_view path, std::string_view contents);
  static bool WriteFile(std::string_view path, const std::vector<uint8_t>& data);
  // Null for an empty path ("read file error:" ... " is null").
  static std::optional<std::string> ReadFile(std::string_view path);
  static std::optional<std::vector<uint8_t>> ReadFileBytes(std::string_view path);
  // Whether it existed.
  static bool DeleteFile(std::string_view path);
};

}  // namespace ZorvFramework
