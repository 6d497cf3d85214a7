/*
 * Loads the configuration as JSON text, fills an AppConfig from it by its declared fields and
 * hands the object to the engine. S() is the way in: it compares the engine's generation with the
 * one noted at the last load and, when they differ or nothing is loaded, runs LoadInstance and
 * then InitAppConfig. A missing or malformed file is logged and gives null, so the next S() tries
 * again.
 */
#include "ZorvFramework/Scripts/Framework/App/AppConfig.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Value.h"
#include "Engine/Engine.h"
#include "Host/Paths.h"
#include "ZorvFramework/Scripts/Framework/App/EngineDefine.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"

namespace ZorvFramework {

namespace {
AppConfig::Reader& CustomReader() {
  static AppConfig::Reader r;
  return r;
}

// The sources exclude each other: a set reader decides alone, and its nullopt means "missing"
// rather than "try the engine or the file next".
std::optional<std::string> ReadBuiltIn(std::string_view path) {
  if (CustomReader()) return CustomReader()(path);
  if (Kivra::Engine::TryGet()) {
    // A built-in resource of the engine's assets (assets/Resources/Config/AppConfig.json).
    Kivra::Assets& assets = Kivra::Assets::Get();
    if (!assets.ResourceExists(path)) return std::nullopt;
    auto text = Kivra::Resources::Load<Kivra::TextAsset>(path);
    if (!text) return std::nullopt;
    return std::string(text->text());
  }
  std::ifstream in(Host::AssetsFolder() + "/Resources/" + std::string(path) + ".json", std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An edited file may name the channels: "Normal, Warning" or ["Normal", "Game"].
bool ReadFlagNames(Kivra::Value& flag, std::string& error) {
  std::vector<std::string> names;
  if (flag.IsArray()) {
    for (auto& v : flag.Items()) names.push_back(v.AsString());
  } else if (flag.IsString() && flag.AsString().find(',') != std::string::npos) {
    std::stringstream list(flag.AsString());
    for (std::string n; std::getline(list, n, ',');) names.push_back(n);
  } else {
    // Any other form, such as a number or a single name without a comma, is left as it is for
    // FromValue to read.
    return true;
  }
  int32_t bits = 0;
  for (auto name : names) {
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    auto f = Kivra::EnumParse<Log::LogFlag>(name);
    if (!f) {
      error = "unknown log channel \"" + name + "\"";
      return false;
    }
    // The channels are bits, so the order of the names and repeated names make no difference; an
    // empty list gives 0.
    bits |= int32_t(*f);
  }
  flag = Kivra::Value(int(bits));
  return true;
}

// 0 stands for "no engine", so a configuration loaded without one is loaded again once an engine
// with another generation runs.
uint64_t Generation() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  return e ? e->generation() : 0;
}
}  // namespace

void AppConfig::SetResourceReader(Reader reader) { CustomReader() = std::move(reader); }

AppConfig* AppConfig::S() {
  // After a change of engine the old pointer may dangle, so it is only tested here and then
  // dropped, never followed.
  if (m_Instance && s_generation == Generation()) return m_Instance;
  m_Instance = nullptr;
  if (AppConfig* loaded = LoadInstance()) {
    m_Instance = loaded;
    s_generation = Generation();
    loaded->InitAppConfig();
  }
  return m_Instance;
}

AppConfig* AppConfig::LoadInstance() {
  const std::string path = PathHelper::GetResourcesRelatedPath(ProjectPathConfig::appConfigPath);
  auto text = ReadBuiltIn(path);
  if (!text) {
    Log::ErrorLog_FrameWork("Not Find App Config:" + path + ", Please Create First");
    return nullptr;
  }
  std::string error;
  auto config = std::make_shared<AppConfig>();
  auto root = Kivra::Json::Parse(*text, &error);
  bool ok = root && root->IsObject();
  // The names must become a number before FromValue runs, because it reads logFlag from this same
  // tree.
  if (ok)
    if (Kivra::Value* flag = root->Find("logFlag")) ok = ReadFlagNames(*flag, error);
  if (ok) ok = Kivra::FromValue(*config, *root, &error);
  if (!ok) {
    Log::ErrorLog_FrameWork("App Config " + path + " is not a configuration: " + error);
    return nullptr;
  }
  // Taken before the move below, which empties config; the object itself stays where it is.
  AppConfig* result = config.get();
  if (Kivra::Engine* e = Kivra::Engine::TryGet()) {
    e->DropSingleton(typeid(AppConfig));
    e->AdoptSingleton(std::move(config));
  } else {
    static std::shared_ptr<AppConfig> orphan;
    // Without an engine this static is the owner, and the next load without one destroys the
    // object held before.
    orphan = std::move(config);
  }
  Kivra::Log::Info(Kivra::Format("appMode:{0} logFlag:{1} debugmode:{2}", Kivra::EnumName(result->appMode),
                                 Log::FlagNames(result->logFlag), Kivra::EnumName(result->debugToolMode)));
  Log::Log_FrameWork("app config load finish");
  return result;
}

void AppConfig::InitAppConfig() {
  Log::SetCurLogFlag(logFlag);
  Log::Log_FrameWork("[AppConfig] init");
}

}  // namespace ZorvFramework
