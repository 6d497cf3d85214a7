/*
 * Unpacks the background pictures, reads the map from scene names to files and hands out textures.
 * Init resets the state and starts InitConfigs, which fills _configs some frames later.
 * LoadSceneImage tries the decoded textures first, then the file named in _configs, then the
 * fallback picture, so a call made before the map is read gets the fallback. Keep holds _recent
 * and _texture in step and limits how many pictures stay decoded.
 */
#include "GameScripts/Manager/SceneMgr.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/OrderedMap.h"
#include "GameScripts/Utilities/GameSettings.h"
#include "GameScripts/Utilities/ZipUtility.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"
#include "ZorvFramework/Scripts/Framework/ResModule/Loader/ResLoader.h"
#include "ZorvFramework/Scripts/Tools/IO/PathHelper.h"
#include "ZorvFramework/Scripts/Tools/Serialize/JsonHelper.h"

namespace fs = std::filesystem;

namespace MainGame {

KIVRA_REGISTER_COMPONENT(SceneMgr)

namespace {
// Shared by the reading thread and the waiting routine. Only done is atomic: ok and text are
// written before it is set and read after it was seen true, which is what makes them visible to
// the routine.
struct FileRead {
  std::atomic<bool> done{false};
  bool ok = false;
  std::string text;
};
}  // namespace

std::string SceneMgr::NameMapPath() const { return Kivra::Format("{0}config_{1}.json", _root, SceneConfigVersion); }

void SceneMgr::Init() {
  _configs.clear();
  _texture.clear();
  _recent.clear();
  m_ConfigsRead = false;
  std::string base = ZorvFramework::PathHelper::persistentDataPath();
  // "/data" and "/data/" both give "/data/Scenes/"; an empty path gives the relative "Scenes/".
  if (!base.empty() && base.back() != '/') base += '/';
  _root = base + "Scenes/";
  InitConfigs();
}

Kivra::Routine SceneMgr::InitConfigs() {
  const std::string mapPath = NameMapPath();
  std::error_code ec;
  if (!fs::exists(mapPath, ec)) {
    UnZipConfigs();
    co_await Kivra::NextFrame();
  }
  // Off the main thread: the state outlives this routine and the engine.
  auto read = std::make_shared<FileRead>();
  std::thread([read, mapPath] {
    std::ifstream in(mapPath, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Tells only whether the file opened, since reading through rdbuf leaves the state of the
    // stream alone; the content is judged after parsing.
    read->ok = bool(in);
    read->text = text.str();
    // Has to stay the last write, because the routine reads the other two fields as soon as it
    // sees this one.
    read->done = true;
  }).detach();
  co_await Kivra::Until([read] { return read->done.load(); });
  // Means that the attempt is over, not that it succeeded: it is also set when the file could not
  // be read.
  m_ConfigsRead = true;
  if (!read->ok) {
    ZorvFramework::Log::e("[SceneMgr] no name map at " + mapPath + "; every background is " + kFallback);
    co_return;
  }
  auto map = ZorvFramework::JsonHelper::ToObject<Kivra::OrderedMap<std::string, std::string>>(read->text);
  if (!map || map->empty()) {
    ZorvFramework::Log::e("[SceneMgr] the name map " + mapPath + " is empty or damaged");
    co_return;
  }
  _configs.clear();
  for (auto& [scene, file] : *map) _configs[scene] = file;
}

void SceneMgr::UnZipConfigs() {
  Kivra::Own<ZorvFramework::ResLoader> loader = ZorvFramework::ResLoader::Allocate("SceneMgr");
  auto asset = Kivra::AssetCast<Kivra::TextAsset>(loader->LoadSync(kArchive));
  loader->Recycle2Cache();
  if (!asset) {
    ZorvFramework::Log::e(std::string("[SceneMgr] no ") + kArchive + "; every background is " + kFallback);
    return;
  }
  try {
    // The name map last: an unpack cut short is done again at the next start.
    ZipUtility::Unzip(asset->bytes(), _root, GameSettings::Get("sceneArchivePassword"),
                      Kivra::Format("config_{0}.json", SceneConfigVersion));
  } catch (const std::exception& e) {
    // The error stops here, so InitConfigs goes on to the read and reports there if the map is
    // still missing.
    ZorvFramework::Log::e(std::string("[SceneMgr] cannot unpack the backgrounds: ") + e.what());
  }
}

// "scene12_b" becomes "scene12". The character before the ending is dropped whatever it is, and a
// lone "b" gives an empty name.
std::string SceneMgr::FixSceneName(std::string_view sceneName) {
  if (!sceneName.empty() && std::string_view("bcde").find(sceneName.back()) != std::string_view::npos)
    return std::string(sceneName.substr(0, sceneName.size() >= 2 ? sceneName.size() - 2 : 0));
  return std::string(sceneName);
}

void SceneMgr::Keep(const std::string& name, Kivra::Own<Kivra::Texture> texture) {
  // Removed first so that a name stands in the list once; a duplicate could later push out a
  // texture that is still listed. With B, A kept, asking for C gives C, B, A, and A is dropped.
  _recent.remove(name);
  _recent.push_front(name);
  if (texture) _texture[name] = std::move(texture);
  while (_recent.size() > kKeptTextures) {
    _texture.erase(_recent.back());
    _recent.pop_back();
  }
}

Kivra::Own<Kivra::Texture> SceneMgr::LoadSceneImage(std::string_view fileName) {
  const std::string name = FixSceneName(fileName);
  if (auto it = _texture.find(name); it != _texture.end()) {
    Kivra::Own<Kivra::Texture> texture = it->second;
    // The empty texture makes Keep renew the order only and leave the stored picture alone.
    Keep(name, {});
    return texture;
  }
  if (auto it = _configs.find(name); it != _configs.end()) {
    // The file name comes from the map and is joined to _root, so one that the check refuses is
    // not opened and the fallback is used.
    if (ZipUtility::IsSafeEntryName(it->second))
      if (Kivra::Own<Kivra::Texture> texture = LoadImage(_root + it->second)) {
        Keep(name, texture);
        return texture;
      }
  }
  Kivra::Own<ZorvFramework::ResLoader> loader = ZorvFramework::ResLoader::Allocate("SceneMgr");
  // Not passed to Keep: a kept fallback would be found under this name later and hide the real
  // picture once the map is read.
  auto fallback = Kivra::AssetCast<Kivra::Texture>(loader->LoadSync(kFallback));
  loader->Recycle2Cache();
  return fallback;
}

// Gives null for a missing file without a log line, and for an undecodable one with a warning.
Kivra::Own<Kivra::Texture> SceneMgr::LoadImage(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  auto image = Kivra::Image::Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &why);
  if (!image) {
    ZorvFramework::Log::w("[SceneMgr] " + path + ": " + why);
    return {};
  }
  // Only drawn: a window's device may free the pixels once they are uploaded.
  return Kivra::Texture::Create(std::move(*image), {.keepPixels = false}, fs::path(path).filename().string());
}

}  // namespace MainGame
