#include "device/KeyValueStore/EditorMMKV.h"

#include <charconv>

#include "Engine/Core/Format.h"
#include "Host/Preferences.h"

namespace Tarvo::MMKV {

namespace {
template <class T>
T Parse(const std::string& text, T fallback) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? v : fallback;
}
bool Saved() {
  Host::Preferences().Save();
  return true;
}
}  // namespace

bool EditorMMKV::HasKey(std::string_view key) { return Host::Preferences().HasKey(key); }
void EditorMMKV::RemoveKey(std::string_view key) { Host::Preferences().DeleteKey(key); }
void EditorMMKV::CleanAll() { Host::Preferences().DeleteAll(); }

bool EditorMMKV::PutString(std::string_view key, std::string_view value) {
  Host::Preferences().SetString(key, value);
  return Saved();
}
bool EditorMMKV::PutBool(std::string_view key, bool value) {
  Host::Preferences().SetInt(key, value ? 1 : 0);
  return Saved();
}
bool EditorMMKV::PutInt(std::string_view key, int32_t value) {
  Host::Preferences().SetInt(key, value);
  return Saved();
}
bool EditorMMKV::PutLong(std::string_view key, int64_t value) {
  Host::Preferences().SetString(key, std::to_string(value));
  return Saved();
}
bool EditorMMKV::PutFloat(std::string_view key, float value) {
  Host::Preferences().SetFloat(key, value);
  return Saved();
}
bool EditorMMKV::PutDouble(std::string_view key, double value) {
  Host::Preferences().SetString(key, Kivra::ShortestText(value));
  return Saved();
}

std::string EditorMMKV::GetString(std::string_view key, std::string_view defaultValue) {
  return Host::Preferences().GetString(key, defaultValue);
}
bool EditorMMKV::GetBool(std::string_view key, bool defaultValue) {
  return Host::Preferences().GetInt(key, defaultValue ? 1 : 0) == 1;
}
int32_t EditorMMKV::GetInt(std::string_view key, int32_t defaultValue) {
  return Host::Preferences().GetInt(key, defaultValue);
}
int64_t EditorMMKV::GetLong(std::string_view key, int64_t defaultValue) {
  return Parse(Host::Preferences().GetString(key, std::to_string(defaultValue)), defaultValue);
}
float EditorMMKV::GetFloat(std::string_view key, float defaultValue) {
  return Host::Preferences().GetFloat(key, defaultValue);
}
double EditorMMKV::GetDouble(std::string_view key, double defaultValue) {
  return Parse(Host::Preferences().GetString(key, Kivra::ShortestText(defaultValue)), defaultValue);
}

}  // namespace Tarvo::MMKV
