#include "GameScripts/Utilities/GameSettings.h"

#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "Engine/Core/Value.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace MainGame {

namespace {
struct Cache {
  std::mutex lock;
  std::string path;  // empty: the shipped file
  bool loaded = false;
  std::map<std::string, std::string, std::less<>> values;
  std::set<std::string, std::less<>> reported;
  const std::string empty;
};
Cache& State() {
  static Cache c;
  return c;
}

void Load(Cache& c) {
  c.loaded = true;
  c.values.clear();
  const std::string path = c.path.empty() ? Host::AssetsFolder() + "/config/settings.json" : c.path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ZorvFramework::Log::e("[GameSettings] cannot read " + path);
    return;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto root = Kivra::Json::Parse(text.str(), &error);
  if (!root || !root->IsObject()) {
    ZorvFramework::Log::e("[GameSettings] " + path + " is not a JSON object: " + error);
    return;
  }
  for (auto& [name, v] : root->Members())
    if (v.IsString()) c.values[name] = v.AsString();
}
}  // namespace

const std::string& GameSettings::Get(std::string_view name) {
  Cache& c = State();
  std::lock_guard guard(c.lock);
  if (!c.loaded) Load(c);
  if (auto it = c.values.find(name); it != c.values.end()) return it->second;
  if (c.reported.insert(std::string(name)).second)
    ZorvFramework::Log::e("[GameSettings] no setting \"" + std::string(name) + "\"");
  return c.empty;
}

void GameSettings::UseFile(std::string path) {
  Cache& c = State();
  std::lock_guard guard(c.lock);
  c.path = std::move(path);
  c.loaded = false;
  c.reported.clear();
}

}  // namespace MainGame
