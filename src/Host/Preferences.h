#pragma once
// The plain preference store: strings, ints and floats by key, unencrypted,
// for the few values the framework and the game keep outside the player's
// store (language, sound switches, install marks, per-day stamps). A read of a
// missing key, or of a key holding another type, answers the fallback.
// Writes reach the disk at Save() and at the end of any frame that changed
// something.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Host/Service.h"

namespace Host {

class IPreferences {
 public:
  virtual ~IPreferences() = default;

  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Writes what changed; answers false when the disk refused (the values stay
  // in memory and are written at the next chance).
  virtual bool Save() = 0;

  static std::shared_ptr<IPreferences> MakePlatform();
};

// The engine's preference store.
inline IPreferences& Preferences() { return Service<IPreferences>::Get(); }

}  // namespace Host
