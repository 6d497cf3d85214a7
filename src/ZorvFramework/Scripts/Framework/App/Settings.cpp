/*
 * Answers a setting from the overrides first and then from the JSON file, which is read at the
 * first lookup that no override answers. Both sit in one static state bound to the engine's
 * generation, so a new engine starts with neither.
 */
#include "ZorvFramework/Scripts/Framework/App/Settings.h"

#include <fstream>
#include <map>
#include <sstream>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Engine/Engine.h"
#include "Host/Paths.h"

namespace ZorvFramework {

namespace {
constexpr std::string_view kPath = "Config/settings";

struct Loaded {
  // Differs from the 0 used without an engine, so the first call to Current() sets up a fresh
  // state.
  uint64_t generation = ~0ull;
  bool read = false;
  Kivra::Value values;
  std::map<std::string, std::string, std::less<>> overrides;
};

Loaded& Current() {
  static Loaded loaded;
  Kivra::Engine* e = Kivra::Engine::TryGet();
  const uint64_t gen = e ? e->generation() : 0;
  // Overrides go together with the file's values; one made under another generation has to be made
  // again.
  if (loaded.generation != gen) loaded = Loaded{gen, false, {}, {}};
  return loaded;
}

std::optional<std::string> ReadText() {
  if (Kivra::Engine::TryGet()) {
    Kivra::Assets& assets = Kivra::Assets::Get();
    if (!assets.ResourceExists(kPath)) return std::nullopt;
    auto text = Kivra::Resources::Load<Kivra::TextAsset>(kPath);
    if (!text) return std::nullopt;
    return std::string(text->text());
  }
  std::ifstream in(Host::AssetsFolder() + "/Resources/" + std::string(kPath) + ".json", std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
  Loaded& s = Current();
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  if (!s.read) {
    // Set before the read, so a missing or broken file is reported once and not opened again for
    // each lookup.
    s.read = true;
    auto text = ReadText();
    std::string why;
    auto parsed = text ? Kivra::Json::Parse(*text, &why) : std::nullopt;
    if (parsed && parsed->IsObject())
      s.values = std::move(*parsed);
    else
      Kivra::Log::Error("settings " + std::string(kPath) + ": " + (text ? why : "missing"));
  }
  // Only texts count: a value written as 5 instead of "5" is logged as missing and gives the
  // fallback.
  if (const Kivra::Value* v = s.values.Find(key); v && v->IsString()) return v->AsString();
  Kivra::Log::Error("settings: no \"" + std::string(key) + "\"");
  return std::string(fallback);
}

void Settings::Override(std::string_view key, std::string_view value) {
  Current().overrides[std::string(key)] = std::string(value);
}

}  // namespace ZorvFramework
