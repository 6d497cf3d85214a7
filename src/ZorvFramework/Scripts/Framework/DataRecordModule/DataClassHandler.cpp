/*
 * Supplies the type-independent half of saving a record: the auto-save subscriptions, and the
 * steps between a record, its JSON, the optionally encrypted text and the file. A load goes
 * through ReadRecordText and then RecordFromJson, a save through RecordToJson and then
 * WriteRecordText. These steps report failure through a bool, from which the handler template
 * decides whether to start a fresh record or leave the old one dirty.
 */
#include "ZorvFramework/Scripts/Framework/DataRecordModule/DataClassHandler.h"

#include <cxxabi.h>

#include <cstdlib>

#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/App/KivraBehaviour.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Tools/IO/IOHelper.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/Serialize/SerializeHelper.h"
#include "ZorvFramework/Scripts/Tools/StableHash.h"

namespace ZorvFramework {

void DataClassHandlerBase::SetAutoSave(bool on) {
  if (on == m_AutoSave) return;
  m_AutoSave = on;
  KivraBehaviour* loop = on ? KivraBehaviour::S() : nullptr;
  // Destruction also withdraws the listeners, so this path can run after the engine is gone; the
  // loop is then not looked up and only the flag changes.
  if (!on && Kivra::Engine::TryGet()) loop = KivraBehaviour::S();
  if (!loop) return;
  // Removal builds these actions anew, so the loop has to match them by target and method.
  KivraBehaviour::Action save(this, &DataClassHandlerBase::OnAutoSave);
  KivraBehaviour::Action quit(this, &DataClassHandlerBase::OnAppQuit);
  KivraBehaviour::PauseAction pause(this, &DataClassHandlerBase::OnAppPause);
  if (on) {
    loop->AddAppPauseListener(pause);
    loop->AddAppQuitListener(quit);
    loop->AddLateUpdateListener(save);
  } else {
    loop->RemoveAppPauseListener(pause);
    loop->RemoveAppQuitListener(quit);
    loop->RemoveLateUpdateListener(save);
  }
}

namespace detail {

const std::string& SaveDataFolder() {
  static std::string folder;
  static std::string base;
  // The persistent path already ends in "/": the folder holds a double slash.
  if (base != PathHelper::persistentDataPath()) {
    // Remembering the base means the directory check runs again only when the persistent path
    // changes.
    base = PathHelper::persistentDataPath();
    folder = base + "/cache/";
    IOHelper::CheckDir(folder, true);
  }
  return folder;
}

std::string SaveDataTypeName(const std::type_info& type, bool hashed) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // When demangling fails the raw type name serves instead. The hash is taken over this text, so
  // renaming a record type or its namespace changes its default file name and the old save is no
  // longer found.
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return hashed ? std::to_string(StableHash32(name)) : name;
}

bool ReadRecordText(const std::string& path, bool encrypted, std::string& json) {
  if (!IOHelper::IsFileExist(path)) return false;
  auto text = IOHelper::ReadFile(path);
  if (!text || text->empty()) return false;
  json = encrypted ? SerializeHelper::Decrypt(*text) : std::move(*text);
  return true;
}

bool WriteRecordText(const std::string& path, bool encrypted, const std::string& json) {
  // Refusing empty text keeps an existing save from being replaced by an empty file.
  if (json.empty()) return false;
  return IOHelper::WriteFile(path, encrypted ? SerializeHelper::Encrypt(json) : json);
}

std::string RecordToJson(const Kivra::FieldTable& fields, const void* record, bool* ok) {
  Kivra::FieldContext ctx;
  std::string json = Kivra::Json::Write(fields.Write(record, ctx));
  *ok = ctx.ok();
  // The JSON is returned even after a field error, so the caller must test ok before writing it.
  if (!ctx.ok()) JsonHelper::LogToJsonError(ctx.errors.front());
  return json;
}

bool RecordFromJson(const Kivra::FieldTable& fields, void* record, const std::string& json) {
  std::string error;
  auto v = Kivra::Json::Parse(json, &error);
  if (v) {
    Kivra::FieldContext ctx;
    // A failed read can leave the record partly filled; callers should read into a temporary and
    // drop it on false, as Load does.
    if (fields.Read(record, *v, ctx) && ctx.ok()) return true;
    error = ctx.errors.empty() ? "not this record" : ctx.errors.front();
  }
  JsonHelper::LogToObjectError(error);
  return false;
}

void LogLoadError(const std::string& fileName, const std::string& what) {
  Kivra::Log::Error("load " + fileName + " data err:" + what);
}
void LogSaveError(const std::string& what) { Kivra::Log::Error("save data error:" + what); }
void LogFinishError(const std::string& what) { Log::e("save data load error:" + what); }

}  // namespace detail

}  // namespace ZorvFramework
