#pragma once
// The record of an update in progress ("update_config.bin" in the package's
// downloaded folder): one line per bundle already fetched, "name:md5:size:
// build time". It exists from the first fetched bundle until the update
// succeeds, so that an interrupted update goes on with what is missing.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ZorvFramework/Scripts/Framework/HotUpdateModule/ResPackage.h"

namespace ZorvFramework {

class AssetDataTable;

class ResUpdateRecord {
 public:
  struct RecordCell {
    std::string name, md5;
    int32_t fileSize = 0;
    int64_t buildTime = 0;
  };

  explicit ResUpdateRecord(const ResPackage* package) : m_Package(package) {}
  ~ResUpdateRecord() { Close(); }
  ResUpdateRecord(const ResUpdateRecord&) = delete;
  ResUpdateRecord& operator=(const ResUpdateRecord&) = delete;

  std::string recordFilePath() const;
  // Reads the lines; a line of fewer than four fields is skipped, and one
  // that does not parse ends the reading (logged).
  void Load();
  // Each bundle recorded takes its recorded form in the table; one the table
  // lacks is added.
  void ModifyAssetDataTable(AssetDataTable& table) const;
  void AddRecord(const std::string& name, const std::string& md5, int32_t fileSize, int64_t buildTime);
  void Delete();
  void Close();

  const std::vector<RecordCell>& records() const { return m_Records; }

 private:
  const ResPackage* m_Package;
  std::vector<RecordCell> m_Records;
  FILE* m_Stream = nullptr;  // open for appending once a line is written
};

}  // namespace ZorvFramework
