#pragma once
// The desktop's plain preference store: the plain table of the player's
// database, so that a frame's preference writes and its key-value writes
// commit together, and a StoreHold covers both.
#include <memory>

#include "Host/Preferences.h"
#include "Host/Store/StoreTable.h"

namespace Host {

class SqliteStore;

class StorePreferences final : public IPreferences {
 public:
  explicit StorePreferences(std::shared_ptr<SqliteStore> store);

  void SetInt(std::string_view key, int32_t value) override;
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
  void SetFloat(std::string_view key, float value) override;
  float GetFloat(std::string_view key, float fallback = 0) const override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // The frame's end writes the changes; this answers whether writing works.
  // Without a frame loop (tools) it writes at once.
  bool Save() override;

 private:
  std::shared_ptr<SqliteStore> store_;
  StoreTable& table_;
};

}  // namespace Host
