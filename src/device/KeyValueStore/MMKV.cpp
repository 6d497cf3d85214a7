#include "device/KeyValueStore/MMKV.h"

#include "Engine/Scene/Node.h"
#include "device/KeyValueStore/MMKVHelper.h"

namespace Tarvo::MMKV {

namespace {
BaseMMKV* Store() {
  MMKVHelper* h = MMKVHelper::Helper();
  return h ? h->MMKV() : nullptr;
}
}  // namespace

void MMKV::Init() {
  auto node = Kivra::Node::Create("MMKV");
  node->AddComponent<MMKVHelper>();
}

void MMKV::SetLogLevel(LogLevel level) {
  if (auto* s = Store()) s->SetLogLevel(level);
}
bool MMKV::HasKey(std::string_view key) {
  auto* s = Store();
  return s && s->HasKey(key);
}
void MMKV::RemoveKey(std::string_view key) {
  if (auto* s = Store()) s->RemoveKey(key);
}
void MMKV::CleanAll() {
  if (auto* s = Store()) s->CleanAll();
}

bool MMKV::SaveString(std::string_view key, std::string_view value) {
  auto* s = Store();
  return s && s->PutString(key, value);
}
bool MMKV::SaveBool(std::string_view key, bool value) {
  auto* s = Store();
  return s && s->PutBool(key, value);
}
bool MMKV::SaveInt(std::string_view key, int32_t value) {
  auto* s = Store();
  return s && s->PutInt(key, value);
}
bool MMKV::SaveLong(std::string_view key, int64_t value) {
  auto* s = Store();
  return s && s->PutLong(key, value);
}
bool MMKV::SaveFloat(std::string_view key, float value) {
  auto* s = Store();
  return s && s->PutFloat(key, value);
}
bool MMKV::SaveDouble(std::string_view key, double value) {
  auto* s = Store();
  return s && s->PutDouble(key, value);
}

std::string MMKV::GetString(std::string_view key, std::string_view defaultValue) {
  auto* s = Store();
  return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
bool MMKV::GetBool(std::string_view key, bool defaultValue) {
  auto* s = Store();
  return s ? s->GetBool(key, defaultValue) : defaultValue;
}
int32_t MMKV::GetInt(std::string_view key, int32_t defaultValue) {
  auto* s = Store();
  return s ? s->GetInt(key, defaultValue) : defaultValue;
}
int64_t MMKV::GetLong(std::string_view key, int64_t defaultValue) {
  auto* s = Store();
  return s ? s->GetLong(key, defaultValue) : defaultValue;
}
float MMKV::GetFloat(std::string_view key, float defaultValue) {
  auto* s = Store();
  return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
double MMKV::GetDouble(std::string_view key, double defaultValue) {
  auto* s = Store();
  return s ? s->GetDouble(key, defaultValue) : defaultValue;
}

}  // namespace Tarvo::MMKV
