#pragma once
// The background pictures: a password-protected archive shipped with the
// game, unpacked into the persistent "Scenes/" folder on the first run (and
// whenever its name map is missing), and a scene name turned into a picture.
// Only the two pictures asked for last stay decoded: the one shown and the
// next one (each is some 8 MB).
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Engine/Async/Task.h"
#include "Engine/Render/Texture.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

namespace MainGame {

class SceneMgr : public ZorvFramework::TMonoSingleton<SceneMgr> {
  KIVRA_COMPONENT(SceneMgr, ZorvFramework::TMonoSingleton<SceneMgr>)
 public:
  static constexpr const char* kSingletonPath = "[Game]/SceneMgr";
  static constexpr int32_t SceneConfigVersion = 5;
  static constexpr size_t kKeptTextures = 2;
  static constexpr const char* kArchive = "scene_bg_configs";
  static constexpr const char* kFallback = "scene_bg1";

  // Unpacks at once when the name map is missing; the map is read later.
  void Init();
  // The picture of a scene name; the fallback picture (not kept) while the
  // name is unknown or its file is missing or damaged.
  Kivra::Own<Kivra::Texture> LoadSceneImage(std::string_view fileName);
  // A name ending in b, c, d or e loses its last two characters.
  static std::string FixSceneName(std::string_view sceneName);
  static Kivra::Own<Kivra::Texture> LoadImage(const std::string& path);

  const std::string& root() const { return _root; }
  std::string NameMapPath() const;
  bool configsRead() const { return m_ConfigsRead; }
  size_t decodedCount() const { return _texture.size(); }

 private:
  Kivra::Routine InitConfigs();
  void UnZipConfigs();
  void Keep(const std::string& name, Kivra::Own<Kivra::Texture> texture);

  std::unordered_map<std::string, std::string> _configs;
  std::unordered_map<std::string, Kivra::Own<Kivra::Texture>> _texture;
  std::list<std::string> _recent;  // most recently asked first
  std::string _root;
  bool m_ConfigsRead = false;
};

}  // namespace MainGame
