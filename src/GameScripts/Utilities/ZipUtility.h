#pragma once
// Zip archives with an optional password (AES-256 when packing). Unpacking
// writes each file through a temporary name, so a file is whole or absent,
// and refuses entry names that would land outside the target folder.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace MainGame {

class ZipUtility {
 public:
  // Every file entry of the archive into `extractToPath`; an entry named
  // `writeLast` goes after all the others, so that its presence means the
  // rest is there. Throws std::runtime_error on a damaged archive or a wrong
  // password; what was written before stays.
  static void Unzip(const std::string& data, const std::string& extractToPath, const std::string& password,
                    std::string_view writeLast = {});
  static void UnzipFile(const std::string& zipPath, const std::string& extractToPath, const std::string& password,
                        std::string_view writeLast = {});
  // An archive of a file, or of every file under a folder, at level 9.
  static void Zip(const std::string& sourcePath, const std::string& zipPath, const std::string& password);
  // An archive of named contents, in the order given; the packer's side.
  static std::string ZipToMemory(const std::vector<std::pair<std::string, std::string>>& entries,
                                 const std::string& password, int level = 9);

  // Whether an entry name stays inside the folder it is unpacked into.
  static bool IsSafeEntryName(std::string_view name);
};

}  // namespace MainGame
