#include "ZorvFramework/Scripts/Framework/App/Settings.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Value.h"
#include "Engine/Engine.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

namespace {
constexpr std::string_view kPath = "Config/settings";

struct State {
  std::mutex lock;
  std::string file;  // empty: the shipped one
  uint64_t generation = ~0ull;
  bool loaded = false;
  // Values are assigned in place on a reload and never erased, so that the
  // references handed out stay valid.
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> present, reported;
  const std::string empty;
};
State& Current() {
  static State s;
  return s;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<std::string> ReadText(const State& s, std::string& where) {
  if (!s.file.empty()) {
    where = s.file;
    return ReadFile(s.file);
  }
  if (Kivra::Engine::TryGet()) {
    where = "built-in resource " + std::string(kPath);
    Kivra::Assets& assets = Kivra::Assets::Get();
    if (!assets.ResourceExists(kPath)) return std::nullopt;
    auto text = Kivra::Resources::Load<Kivra::TextAsset>(kPath);
    if (!text) return std::nullopt;
    return std::string(text->text());
  }
  where = Host::AssetsFolder() + "/Resources/" + std::string(kPath) + ".json";
  return ReadFile(where);
}

void Load(State& s) {
  s.loaded = true;
  s.present.clear();
  for (auto& [k, v] : s.values) v.clear();
  std::string where;
  auto text = ReadText(s, where);
  if (!text) {
    Log::e("[Settings] cannot read " + where);
    return;
  }
  std::string error;
  auto root = Kivra::Json::Parse(*text, &error);
  if (!root || !root->IsObject()) {
    Log::e("[Settings] " + where + " is not a JSON object: " + error);
    return;
  }
  for (auto& [name, v] : root->Members())
    if (v.IsString()) {
      s.values[name] = v.AsString();
      s.present.insert(name);
    }
}
}  // namespace

const std::string& Settings::Get(std::string_view key) {
  State& s = Current();
  std::lock_guard guard(s.lock);
  // Each engine reads its own assets' file once.
  Kivra::Engine* e = Kivra::Engine::TryGet();
  const uint64_t gen = e ? e->generation() : 0;
  if (!s.loaded || s.generation != gen) {
    s.generation = gen;
    Load(s);
  }
  if (s.present.count(key)) return s.values.find(key)->second;
  if (s.reported.insert(std::string(key)).second) Log::e("[Settings] no setting \"" + std::string(key) + "\"");
  return s.empty;
}

void Settings::UseFile(std::string path) {
  State& s = Current();
  std::lock_guard guard(s.lock);
  s.file = std::move(path);
  s.loaded = false;
  s.reported.clear();
}

}  // namespace ZorvFramework
