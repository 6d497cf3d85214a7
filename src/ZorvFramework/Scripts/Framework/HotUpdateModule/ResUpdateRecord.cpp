/*
 * Keeps the list of fetched bundles in step between memory and a text file. Load replaces the list
 * with what the file holds, ModifyAssetDataTable lays it over an asset table, and AddRecord
 * appends one line and then one cell. The stream opens at the first added line and stays open
 * until Close or Delete.
 */
#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResUpdateRecord.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/AssetTable/AssetDataTable.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

namespace fs = std::filesystem;

namespace {
// Takes the text only as a whole: "120" gives 120, while "12x", an empty text or a number too
// large for the type is refused.
template <class I>
bool ParseNumber(const std::string& text, I& out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}
}  // namespace

std::string ResUpdateRecord::recordFilePath() const {
  return PathHelper::persistentDataPath4Res() + m_Package->relativeLocalPackageFolder() + "/update_config.bin";
}

void ResUpdateRecord::Load() {
  m_Records.clear();
  std::ifstream in(recordFilePath(), std::ios::binary);
  if (!in) return;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(from, end - from);
    from = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    // Splits at each colon and keeps empty fields, so "a:9f:120:77" gives four fields and
    // "a::120:77" gives four with an empty md5. Fields past the fourth are ignored.
    for (size_t at = 0;;) {
      size_t colon = line.find(':', at);
      fields.push_back(line.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
      if (colon == std::string::npos) break;
      at = colon + 1;
    }
    if (fields.size() < 4) continue;
    RecordCell cell{fields[0], fields[1], 0, 0};
    if (!ParseNumber(fields[2], cell.fileSize) || !ParseNumber(fields[3], cell.buildTime)) {
      Kivra::Log::Error("update record " + recordFilePath() + ": cannot read the line " + line);
      break;
    }
    // The name comes from a file on disk and is used as a path below the package's folder, so one
    // that leads out of it is dropped while the lines after it are still read.
    if (!PathHelper::IsSafeRelativePath(cell.name)) {
      Kivra::Log::Error("update record " + recordFilePath() + ": a bundle name outside its folder: " + cell.name);
      continue;
    }
    m_Records.push_back(std::move(cell));
  }
}

void ResUpdateRecord::ModifyAssetDataTable(AssetDataTable& table) const {
  // Goes in file order, so of two lines for one bundle in the table the later one stands.
  for (const RecordCell& r : m_Records) {
    if (ABUnit* unit = table.GetABUnit(r.name)) {
      unit->buildTime = r.buildTime;
      unit->md5 = r.md5;
      unit->fileSize = r.fileSize;
    } else {
      // Its recorded size, so that progress totals stay true after a resume.
      table.AddAssetBundleName(r.name, {}, r.md5, r.fileSize, r.buildTime);
    }
  }
}

void ResUpdateRecord::AddRecord(const std::string& name, const std::string& md5, int32_t fileSize, int64_t buildTime) {
  const std::string line = Kivra::Format("{0}:{1}:{2}:{3}\n", name, md5, fileSize, buildTime);
  if (!m_Stream) {
    std::error_code ec;
    fs::create_directories(fs::path(recordFilePath()).parent_path(), ec);
    // Append mode keeps the lines that an earlier, interrupted run left behind.
    m_Stream = std::fopen(recordFilePath().c_str(), "ab");
  }
  // Flushed line by line, so a bundle already recorded does not wait in the buffer if the game is
  // closed. On a failure the cell is not added to the list either.
  if (!m_Stream || std::fwrite(line.data(), 1, line.size(), m_Stream) != line.size() || std::fflush(m_Stream) != 0) {
    Kivra::Log::Error("update record " + recordFilePath() + ": " + std::strerror(errno));
    return;
  }
  m_Records.push_back({name, md5, fileSize, buildTime});
}

void ResUpdateRecord::Delete() {
  // Closed before the file is removed: some systems refuse to remove an open file, and a stream
  // left open would take later lines into the removed one.
  Close();
  std::error_code ec;
  fs::remove(recordFilePath(), ec);
  m_Records.clear();
}

void ResUpdateRecord::Close() {
  if (m_Stream) std::fclose(m_Stream);
  m_Stream = nullptr;
}

}  // namespace ZorvFramework
