#pragma once
// The desktop preference store: one JSON file, read once, written whole
// through a temporary file and a rename so a crash never leaves half a file.
// An unreadable file is set aside (renamed, never overwritten) and the store
// starts empty.
#include <string>

#include "Engine/Core/OrderedMap.h"
#include "Engine/Core/Value.h"
#include "Host/Preferences.h"

namespace Host {

class FilePreferences final : public IPreferences {
 public:
  // `path` is the file; the desktop's is DataFolder()/prefs.json.
  explicit FilePreferences(std::string path);
  ~FilePreferences() override;

  void SetInt(std::string_view key, int32_t value) override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  void SetFloat(std::string_view key, float value) override;
  float GetFloat(std::string_view key, float fallback = 0) const override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool Save() override;

  const std::string& path() const { return path_; }

 private:
  // Each value keeps its type: {"i": 3}, {"f": 0.5} or {"s": "text"}.
  struct Entry {
    char type;
    Kivra::Value value;
  };
  const Entry* Find(std::string_view key, char type) const;
  void Put(std::string_view key, char type, Kivra::Value value);
  void Load();

  std::string path_;
  Kivra::OrderedMap<std::string, Entry> values_;
  bool dirty_ = false;
  int hook_ = 0;
  Kivra::Engine* engine_ = nullptr;
};

}  // namespace Host
