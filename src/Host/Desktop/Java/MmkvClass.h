#pragma once
// The desktop's memory-mapped key-value store class, "com.tencent.mmkv.MMKV",
// for the Java bridge: typed encode and decode by key, contains, remove and
// clear all on its default instance. The values live in the player's
// key-value store (Host::KeyValueStore) of the running engine.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Host {

namespace Mmkv {
inline constexpr const char* kClass = "com.tencent.mmkv.MMKV";
inline constexpr const char* kLogLevelClass = "com.tencent.mmkv.MMKVLogLevel";
// The class registers itself at start-up; this keeps the file linked.
void EnsureRegistered();
// Registers both classes again, as after a test replaced or removed them.
void Register();
}  // namespace Mmkv

}  // namespace Host
