#pragma once
// The packer's one run over content/, shared by its source files, which are
// split by what they read: inputs, art, templates and output.
#include <fmt/format.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "Atlas.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Assets/BundleFile.h"
#include "Engine/Core/Value.h"
#include "Engine/Render/Image.h"
#include "Engine/Scene/Template.h"
#include "Packer.h"

namespace packer {

namespace fs = std::filesystem;
// The packer is a tool over the engine's types; it names them unqualified.
using namespace Kivra;

// Bumped when the bundle layout or the packing changes, so every bundle is
// built again.
inline constexpr int kFormat = 1;
inline constexpr const char* kIndexFile = "asset_bindle_config.bin";
inline constexpr const char* kBundleFolder = "export_bundles";
inline constexpr const char* kStateFile = "pack-state.json";
// The art bake's scenes go into one password-protected archive that the game
// unpacks itself, with a name map written last.
inline constexpr const char* kSceneFolder = "textures/scenes/";
inline constexpr const char* kSceneArchive = "scene_bg_configs";
inline constexpr const char* kSceneBundle = "scenes/scene_bg_configs";
inline constexpr const char* kSceneNameMap = "config_5.json";

// ---- small helpers --------------------------------------------------------

std::string Sha(std::string_view bytes);
std::string Md5(std::string_view bytes);
std::optional<Image> Decode(const std::string& bytes, std::string* why);
std::optional<std::string> ReadFile(const fs::path& p);
bool WriteFileAtomic(const fs::path& p, std::string_view bytes, std::string* error);
std::string Lower(std::string s);
int64_t NowTicks();
void ParallelFor(size_t n, unsigned jobs, const std::function<void(size_t)>& f);
std::vector<fs::path> FilesUnder(const fs::path& dir, std::string_view ext);
std::string NameBelow(const fs::path& file, const fs::path& dir);

// ---- the run --------------------------------------------------------------

struct NameInfo {
  AssetKind kind;
  std::string name;
  std::string file;    // where it was declared, as shown
  std::string bundle;  // empty for built-in resources
};

struct TemplateFile {
  std::string name;
  std::string shown;
  TemplateSource source;
  std::string payload;  // expanded JSON
  std::set<std::string> refs;
};

struct SpriteEntry {
  std::string name, atlas, shown;  // shown: the sprite list, for errors
  fs::path file;
  int w = 0, h = 0;
  float border[4] = {0, 0, 0, 0};
  float pivot[2] = {0.5f, 0.5f};
  std::string field;  // "sprites.json[3](name)"
};

struct BundlePlan {
  std::string name;
  std::vector<std::string> deps;
  std::vector<std::string> assets;  // names, for the index
  std::string key;                  // what went in, hashed
  std::function<bool(std::vector<BundleItem>&)> build;
  // Filled when built or taken from the state.
  std::string md5;
  int64_t size = 0;
  int64_t buildTime = 0;
  bool built = false;
};

struct OutputFile {
  std::string rel;  // under the output folder
  std::string bytes;
};

class Run {
 public:
  Run(const Options& o, Report& r) : opt_(o), report_(r) {
    base_ = fs::absolute(o.content).lexically_normal().parent_path();
  }

  void Go();

 private:
  // ---- reporting ----
  std::string Show(const fs::path& p) const;
  void Error(const std::string& file, const std::string& field, const std::string& message);
  void Error(const std::string& line);
  void Warn(const std::string& line);

  // `bytes`, when given, receives the file as read.
  std::optional<Value> ParseJson(const fs::path& p, std::string* bytes = nullptr);

  // Checks an object's keys against those allowed.
  bool CheckKeys(const Value& v, std::initializer_list<std::string_view> allowed, const std::string& file,
                 const std::string& where);

  void Register(NameInfo info, const std::string& field);

  // ---- state ----
  std::string FileHash(const fs::path& p);

  void LoadState();

  // ---- inputs ----
  void ReadTemplates();

  static std::string TemplateBundle(const std::string& name);

  void AddResource(const std::string& path, const std::string& rel, AssetKind kind, std::string bytes);

  void ReadConfig();

  void CheckAppConfig(const Value& v, const std::string& file);

  void ReadTexts();

  static bool ReadFloats(const Value* v, float* out, size_t n);

  void ReadArt();

  // The password is the game's setting, so both sides read the same file.
  std::optional<std::string> SceneArchivePassword();

  // A sprite's picture, decoded and of the size its entry gives; `bytes`, when
  // given, receives the file. What is wrong is reported.
  std::optional<Image> ReadPicture(const SpriteEntry& s, std::string* bytes = nullptr);

  void PlanSceneArchive(std::vector<SpriteEntry> scenes, const std::string& shown);

  void PlanTexture(const SpriteEntry& s);

  // Atlases that share one page, the page's own atlas first: one bundle
  // and one picture, so that what they draw can meet in one draw call.
  using PageAtlases = std::vector<std::pair<std::string, std::vector<SpriteEntry>>>;
  void PlanAtlas(PageAtlases atlases);
  // content/art/pages.json: each atlas drawn on another's page, to that page's atlas.
  std::map<std::string, std::string> ReadPages();

  // A bundle of files taken as they are.
  void AddSimpleBundle(const std::string& bundle, AssetKind kind,
                       std::vector<std::pair<std::string, std::string>> items, std::vector<Value> metas = {});

  // A bundle of files read only when it is built; the key hashes each file
  // once per size and modification time.
  void AddFileBundle(const std::string& bundle, AssetKind kind, std::vector<std::pair<std::string, fs::path>> files,
                     std::vector<Value> metas = {});

  void ReadAudio();

  void ReadLevels();

  void ReadClips();

  // ---- templates ----
  // What a field's name stands for while templates are checked.
  Own<Object> Placeholder(AssetKind kind, const std::string& name, const std::type_info& type);

  void CheckTemplates();

  // What a name in a template's field stands for; null when it dangles.
  Own<Object> Resolve(TemplateFile& t, const std::string& name, const std::type_info& type);

  void CheckEachTemplate(TemplateFile*& current);

  void PlanTemplates();

  // ---- output ----
  fs::path BundleFile(const std::string& name) const;

  void BuildBundles();

  // Writes a file unless it holds what this packer wrote last time; so an
  // edited AppConfig.json in the output stays until its source changes.
  void Output(const std::string& rel, const std::string& bytes);

  void WriteEverything();

  const Options& opt_;
  Report& report_;
  fs::path base_;
  std::mutex mutex_;
  std::set<std::string> seenErrors_, seenWarnings_;
  Value oldState_, newState_;
  std::map<std::string, NameInfo> names_;
  std::map<std::string, TemplateFile> templates_;
  std::map<std::string, std::pair<std::string, AssetKind>> resources_;  // path -> file under Resources, kind
  std::vector<OutputFile> outputs_;
  std::vector<BundlePlan> plans_;
  bool artPresent_ = false;
};

}  // namespace packer
