#pragma once
// Texts squeezed with gzip and carried as Base64, and the same in place on a
// text file. A text that is not such a form unpacks to "" with an error line.
#include <string>
#include <string_view>

namespace ZorvFramework {

class ZipHelper {
 public:
  static std::string ZipStr(std::string_view str);
  static std::string DeZipStr(std::string_view str);
  static void ZipFile(const std::string& path);
  static void DeZipFile(const std::string& path);
};

}  // namespace ZorvFramework
