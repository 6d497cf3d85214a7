#pragma once
// Builds small zip archives for tests, entry by entry.
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

struct ZipEntry {
  std::string name, data;
  bool aes = false;  // encrypted with a password the game does not know
};

inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) return false;
  for (auto& e : entries) {
    if (e.name.ends_with("/")) {
      zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t at = zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (at < 0) {
      zip_source_free(s);
      zip_discard(z);
      return false;
    }
    if (e.aes) zip_file_set_encryption(z, zip_uint64_t(at), ZIP_EM_AES_256, "secret");
  }
  return zip_close(z) == 0;
}
