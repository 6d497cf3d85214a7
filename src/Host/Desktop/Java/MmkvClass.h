#pragma once
// The desktop's memory-mapped key-value store class, "com.tencent.mmkv.MMKV",
// for the Java bridge: typed encode and decode by key, contains, remove and
// clear all on its default instance. The values live in a backing store that
// follows the running engine.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Host {

// TODO(hoststore): these are the calls of Host::IKeyValueStore
// (Host/Store/KeyValueStore.h, not yet on main). When the SQLite store lands,
// back the class with its IKeyValueStore through the accessor the store branch
// plans, `Host::KeyValueStore()` (not written yet), and remove this interface
// and the preference backing: the plain preference file is rewritten whole at
// the end of every frame that changed it, which the per-frame progress record
// must not cost.
class MmkvBacking {
 public:
  virtual ~MmkvBacking() = default;

  virtual bool EncodeString(std::string_view key, std::string_view value) = 0;
  virtual bool EncodeBool(std::string_view key, bool value) = 0;
  virtual bool EncodeInt(std::string_view key, int32_t value) = 0;
  virtual bool EncodeLong(std::string_view key, int64_t value) = 0;
  virtual bool EncodeFloat(std::string_view key, float value) = 0;
  virtual bool EncodeDouble(std::string_view key, double value) = 0;

  virtual std::string DecodeString(std::string_view key, std::string_view fallback) const = 0;
  virtual bool DecodeBool(std::string_view key, bool fallback) const = 0;
  virtual int32_t DecodeInt(std::string_view key, int32_t fallback) const = 0;
  virtual int64_t DecodeLong(std::string_view key, int64_t fallback) const = 0;
  virtual float DecodeFloat(std::string_view key, float fallback) const = 0;
  virtual double DecodeDouble(std::string_view key, double fallback) const = 0;

  virtual bool ContainsKey(std::string_view key) const = 0;
  virtual void RemoveValueForKey(std::string_view key) = 0;
  virtual void ClearAll() = 0;

  // The desktop's: the engine's plain preference store (see the TODO above).
  static std::shared_ptr<MmkvBacking> MakePlatform();
};

// Values in memory only. Installed with Service<MmkvBacking>::Install, one
// shared by two engines in turn stands for a restart on the same device.
std::shared_ptr<MmkvBacking> MakeMemoryMmkvBacking();

namespace Mmkv {
inline constexpr const char* kClass = "com.tencent.mmkv.MMKV";
inline constexpr const char* kLogLevelClass = "com.tencent.mmkv.MMKVLogLevel";
// The class registers itself at start-up; this keeps the file linked.
void EnsureRegistered();
// Registers both classes again, as after a test replaced or removed them.
void Register();
}  // namespace Mmkv

}  // namespace Host
