/*
 * Packs and unpacks zip archives through libzip. Both unpacking calls wrap their input, bytes or a
 * file, in a libzip source and hand it to Extract, which orders the entries, checks their names
 * and writes the files. Packing runs the other way: Zip reads files into pairs of name and
 * content, ZipToMemory builds the archive in a memory buffer, and Zip writes the result to disk.
 * Failures are thrown through Fail, while a refused entry name is only logged.
 */
#include "GameScripts/Utilities/ZipUtility.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace fs = std::filesystem;

namespace MainGame {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error("zip: " + what); }

// Closes the archive on every way out of Extract, including a throw from Fail. Discarding writes
// nothing back, which suits an archive opened read-only.
struct Archive {
  zip_t* za = nullptr;
  ~Archive() {
    if (za) zip_discard(za);
  }
};

void Extract(zip_source_t* source, const std::string& extractToPath, const std::string& password,
             std::string_view writeLast) {
  zip_error_t error;
  zip_error_init(&error);
  Archive archive{zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error)};
  if (!archive.za) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    // The message is copied before the error that holds its text is released.
    zip_source_free(source);
    std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail("cannot open the archive: " + why);
  }
  zip_error_fini(&error);
  if (!password.empty()) zip_set_default_password(archive.za, password.c_str());

  const zip_int64_t count = zip_get_num_entries(archive.za, 0);
  std::vector<zip_uint64_t> order;
  zip_int64_t last = -1;
  for (zip_int64_t i = 0; i < count; ++i) {
    // With writeLast "c" and the entries c, a, b, the order becomes 1, 2, 0. A failure in a or b
    // throws before c is written.
    const char* name = zip_get_name(archive.za, zip_uint64_t(i), 0);
    if (name && !writeLast.empty() && writeLast == name)
      last = i;
    else
      order.push_back(zip_uint64_t(i));
  }
  if (last >= 0) order.push_back(zip_uint64_t(last));

  const fs::path root(extractToPath);
  for (zip_uint64_t index : order) {
    const char* raw = zip_get_name(archive.za, index, 0);
    const std::string name = raw ? raw : "";
    if (name.empty() || name.back() == '/') continue;  // folders come with their files
    if (!ZipUtility::IsSafeEntryName(name)) {
      ZorvFramework::Log::e("[ZipUtility] refused the entry \"" + name + "\": it would leave " + extractToPath);
      continue;
    }
    // The normal form drops detours: "a/./b/../c.txt" lands in "a/c.txt".
    const fs::path target = root / fs::path(name).lexically_normal();
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows up below, when the
    // part file fails to open.
    fs::create_directories(target.parent_path(), ec);
    zip_file_t* file = zip_fopen_index(archive.za, index, 0);
    if (!file) Fail(name + ": " + zip_strerror(archive.za));
    const fs::path part = target.string() + ".part";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      char buffer[4096];
      zip_int64_t n;
      while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) out.write(buffer, std::streamsize(n));
      // Damage may show only after some chunks were written, for instance as a checksum mismatch
      // at the end, so the part file has to go. The reason is copied before zip_fclose frees the
      // handle it comes from.
      const bool readFailed = n < 0;
      const std::string why = readFailed ? zip_file_strerror(file) : "";
      zip_fclose(file);
      if (readFailed) {
        out.close();
        fs::remove(part, ec);
        Fail(name + ": " + why);
      }
      if (!out) {
        out.close();
        fs::remove(part, ec);
        Fail(name + ": cannot write " + part.string());
      }
    }
    // The block above has closed the stream by now. The rename replaces a file already at the
    // target.
    fs::rename(part, target, ec);
    if (ec) Fail(name + ": " + ec.message());
  }
}

}  // namespace

// Judges the normalized path, so "a/../b" passes as "b" while "a/../../b" becomes "../b" and is
// refused. Backslashes are refused because Windows treats them as separators, and a root name
// because "C:x" there is not absolute yet leaves the folder.
bool ZipUtility::IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  const fs::path p = fs::path(name).lexically_normal();
  if (p.is_absolute() || p.has_root_name()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

void ZipUtility::Unzip(const std::string& data, const std::string& extractToPath, const std::string& password,
                       std::string_view writeLast) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes, which it reads in place; data must stay unchanged
  // until Extract returns.
  zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
  zip_error_fini(&error);
  if (!source) Fail("cannot read the archive's bytes");
  Extract(source, extractToPath, password, writeLast);
}

void ZipUtility::UnzipFile(const std::string& zipPath, const std::string& extractToPath, const std::string& password,
                           std::string_view writeLast) {
  zip_error_t error;
  zip_error_init(&error);
  // Start 0 and length -1 take the whole file.
  zip_source_t* source = zip_source_file_create(zipPath.c_str(), 0, -1, &error);
  zip_error_fini(&error);
  if (!source) Fail("cannot open " + zipPath);
  Extract(source, extractToPath, password, writeLast);
}

std::string ZipUtility::ZipToMemory(const std::vector<std::pair<std::string, std::string>>& entries,
                                    const std::string& password, int level) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) Fail("no memory for the archive");
  // The archive takes over one reference and zip_close gives it up. This second one keeps the
  // finished bytes alive for reading back.
  zip_source_keep(buffer);
  zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!za) {
    zip_source_free(buffer);
    Fail("cannot make an archive");
  }
  // Drops the archive's reference and then our own, and always throws, so callers need no return
  // after it. The reason must be built beforehand, since its text comes from the archive.
  auto abandon = [&](const std::string& why) {
    zip_discard(za);
    zip_source_free(buffer);
    Fail(why);
  };
  for (auto& [name, bytes] : entries) {
    // Only points at the caller's bytes, which libzip reads in zip_close. With the overwrite flag
    // below, a repeated name replaces the earlier entry.
    zip_source_t* s = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = s ? zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      // zip_file_add takes the source over only when it succeeds.
      if (s) zip_source_free(s);
      abandon(name + ": " + zip_strerror(za));
    }
    zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level));
    if (!password.empty() && zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, password.c_str()) < 0)
      abandon(name + ": " + zip_strerror(za));
  }
  if (zip_close(za) < 0) abandon(std::string("cannot finish the archive: ") + zip_strerror(za));

  std::string out;
  if (zip_source_open(buffer) < 0) {
    zip_source_free(buffer);
    Fail("cannot read the archive back");
  }
  char chunk[4096];
  zip_int64_t n;
  while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, size_t(n));
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

void ZipUtility::Zip(const std::string& sourcePath, const std::string& zipPath, const std::string& password) {
  std::vector<std::pair<std::string, std::string>> entries;
  auto add = [&](const fs::path& file, const fs::path& root) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Names are relative with forward slashes: "data/maps/a.bin" under the root "data" is stored
    // as "maps/a.bin".
    entries.emplace_back(file.lexically_relative(root).generic_string(), std::move(bytes));
  };
  std::error_code ec;
  if (fs::is_regular_file(sourcePath, ec)) {
    add(sourcePath, fs::path(sourcePath).parent_path());
  } else {
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(sourcePath, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file()) files.push_back(it->path());
    // Directory iteration has no fixed order; sorting gives the same entry order for the same
    // files.
    std::sort(files.begin(), files.end());
    for (auto& f : files) add(f, sourcePath);
  }
  const std::string bytes = ZipToMemory(entries, password);
  std::ofstream out(zipPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) Fail("cannot write " + zipPath);
}

}  // namespace MainGame
