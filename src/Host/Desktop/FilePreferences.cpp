/*
 * Keeps typed preferences in memory and mirrors them to a JSON file. The constructor loads the
 * file, the setters go through Put, which marks the store dirty, and the getters go through Find.
 * With an engine running, a hook saves a dirty store in the commit phase; the destructor saves
 * what is left.
 */
#include "Host/Desktop/FilePreferences.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Engine/Core/Clock.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Host/Paths.h"

namespace Host {

std::shared_ptr<IPreferences> IPreferences::MakePlatform() {
  return std::make_shared<FilePreferences>(DataFolder() + "/prefs.json");
}

FilePreferences::FilePreferences(std::string path) : path_(std::move(path)) {
  Load();
  // A frame's changes reach the disk at its end, as a phone's store would
  // write them in the background.
  engine_ = Kivra::Engine::TryGet();
  if (engine_)
    hook_ = engine_->AddPhaseHook(
        Kivra::FramePhase::Commit,
        [this] {
          // Many changes in one frame cost one write. A failed Save leaves dirty_ set, so the next
          // frame tries again.
          if (dirty_) Save();
        },
        0, true);
}

FilePreferences::~FilePreferences() {
  // Unhooked only from the engine that gave the number. Without an engine, the save below is the
  // only one that does not need an explicit call.
  if (hook_ && Kivra::Engine::TryGet() == engine_) engine_->RemovePhaseHook(hook_);
  if (dirty_) Save();
}

void FilePreferences::Load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // a first run
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto root = Kivra::Json::Parse(text.str(), &error);
  bool ok = root && root->IsObject();
  if (ok) {
    // Each member is an object whose key names the type: {"i": 3} loads as the int 3. Anything
    // else makes the whole file count as unreadable.
    for (auto& [key, v] : root->Members()) {
      const Kivra::Value* i = v.Find("i");
      const Kivra::Value* f = v.Find("f");
      const Kivra::Value* s = v.Find("s");
      if (i && i->IsNumber())
        values_.set(key, {'i', Kivra::Value(int(i->AsInt()))});
      else if (f && f->IsNumber())
        values_.set(key, {'f', Kivra::Value(float(f->AsDouble()))});
      else if (s && s->IsString())
        values_.set(key, {'s', *s});
      else
        ok = false;
    }
  }
  if (ok) return;
  // Entries read before the bad one are dropped too, so the store is never half loaded.
  values_.clear();
  // Set aside, never overwritten: the player's values may still be in it.
  std::string aside = path_ + ".unreadable-" + std::to_string(Kivra::Clock::Current().WallNowMs());
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  Kivra::Log::Errorf("preferences: {} is unreadable ({}); set aside as {}", path_, error.empty() ? "bad entry" : error,
                     aside);
}

// Returns false when the file could not be written or replaced; the old file is then still in
// place and the values stay in memory.
bool FilePreferences::Save() {
  Kivra::Value root = Kivra::Value::Object();
  for (auto& [key, e] : values_) {
    Kivra::Value v = Kivra::Value::Object();
    v[std::string(1, e.type)] = e.value;
    root[key] = std::move(v);
  }
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // Next to the target, so the rename stays within one file system.
  const std::string temp = path_ + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << Kivra::Json::Write(root, true) << '\n';
    // Flushed before the check, so that a full disk shows up here and not after the old file is
    // replaced.
    out.flush();
    if (!out) {
      Kivra::Log::Errorf("preferences: cannot write {}", temp);
      return false;
    }
  }
  std::filesystem::rename(temp, path_, ec);
  if (ec) {
    Kivra::Log::Errorf("preferences: cannot replace {}: {}", path_, ec.message());
    return false;
  }
  dirty_ = false;
  return true;
}

const FilePreferences::Entry* FilePreferences::Find(std::string_view key, char type) const {
  auto it = values_.find(std::string(key));
  // The type is part of the match: a key stored with SetInt gives GetFloat its fallback, not a
  // converted number.
  if (it == values_.end() || it->second.type != type) return nullptr;
  return &it->second;
}

void FilePreferences::Put(std::string_view key, char type, Kivra::Value value) {
  // Replaces the old entry along with its type, so a key holds one value at a time.
  values_.set(std::string(key), {type, std::move(value)});
  dirty_ = true;
}

void FilePreferences::SetInt(std::string_view key, int32_t value) { Put(key, 'i', Kivra::Value(int(value))); }
int32_t FilePreferences::GetInt(std::string_view key, int32_t fallback) const {
  auto* e = Find(key, 'i');
  return e ? int32_t(e->value.AsInt()) : fallback;
}
void FilePreferences::SetFloat(std::string_view key, float value) { Put(key, 'f', Kivra::Value(value)); }
float FilePreferences::GetFloat(std::string_view key, float fallback) const {
  auto* e = Find(key, 'f');
  return e ? float(e->value.AsDouble()) : fallback;
}
void FilePreferences::SetString(std::string_view key, std::string_view value) {
  Put(key, 's', Kivra::Value(std::string(value)));
}
std::string FilePreferences::GetString(std::string_view key, std::string_view fallback) const {
  auto* e = Find(key, 's');
  return e ? e->value.AsString() : std::string(fallback);
}
// Looks at the key alone, so it can be true while a getter of another type returns its fallback.
bool FilePreferences::HasKey(std::string_view key) const { return values_.contains(std::string(key)); }
void FilePreferences::DeleteKey(std::string_view key) {
  if (values_.erase(std::string(key))) dirty_ = true;
}
void FilePreferences::DeleteAll() {
  // Checked before clearing; emptying an already empty store causes no write.
  if (!values_.empty()) dirty_ = true;
  values_.clear();
}

}  // namespace Host
