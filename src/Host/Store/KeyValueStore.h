#pragma once
// The player's key-value store: typed values by key, kept across runs and
// kills. Reads come from memory; a frame's writes reach the disk together at
// the end of the frame (see StoreHold for sequences that span frames). When
// the disk refuses, values live on in memory and a write still answers true:
// the game stays playable and the failure is logged once.
//
// Each type has its own name, so a string literal can never land on the bool
// form. A read of a missing key, or of a key holding another type, answers the
// fallback.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Host/Store/StoreHold.h"

namespace Host {

class IKeyValueStore {
 public:
  virtual ~IKeyValueStore() = default;

  virtual bool EncodeString(std::string_view key, std::string_view value) = 0;
  virtual bool EncodeBool(std::string_view key, bool value) = 0;
  virtual bool EncodeInt(std::string_view key, int32_t value) = 0;
  virtual bool EncodeLong(std::string_view key, int64_t value) = 0;
  virtual bool EncodeFloat(std::string_view key, float value) = 0;
  virtual bool EncodeDouble(std::string_view key, double value) = 0;

  virtual std::string DecodeString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual bool DecodeBool(std::string_view key, bool fallback = false) const = 0;
  virtual int32_t DecodeInt(std::string_view key, int32_t fallback = 0) const = 0;
  virtual int64_t DecodeLong(std::string_view key, int64_t fallback = 0) const = 0;
  virtual float DecodeFloat(std::string_view key, float fallback = 0) const = 0;
  virtual double DecodeDouble(std::string_view key, double fallback = 0) const = 0;

  virtual bool ContainsKey(std::string_view key) const = 0;
  virtual void RemoveValueForKey(std::string_view key) = 0;
  virtual void ClearAll() = 0;

  // Holds back commits until the hold ends (see StoreHold.h).
  virtual StoreHold Hold(std::string_view why) = 0;

  static std::shared_ptr<IKeyValueStore> MakePlatform();
};

}  // namespace Host
