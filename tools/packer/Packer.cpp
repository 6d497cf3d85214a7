#include "Packer.h"

#include <openssl/evp.h>
#include <sys/stat.h>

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

#include <fmt/format.h>

#include "Atlas.h"
#include "Engine/Assets/Assets.h"
#include "Engine/Assets/BundleFile.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Core/Clock.h"
#include "Engine/Core/DateTime.h"
#include "Engine/Engine.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Sprite.h"
#include "Engine/Scene/Template.h"
#include "GameScripts/Utilities/ZipUtility.h"
#include "Nrbf.h"

namespace fs = std::filesystem;
using namespace Kivra;

namespace packer {

namespace {

// Bumped when the bundle layout or the packing changes, so every bundle is
// built again.
constexpr int kFormat = 1;
constexpr const char* kIndexFile = "asset_bindle_config.bin";
constexpr const char* kBundleFolder = "export_bundles";
constexpr const char* kStateFile = "pack-state.json";
// The art bake's scenes go into one password-protected archive that the game
// unpacks itself, with a name map written last.
constexpr const char* kSceneFolder = "textures/scenes/";
constexpr const char* kSceneArchive = "scene_bg_configs";
constexpr const char* kSceneBundle = "scenes/scene_bg_configs";
constexpr const char* kSceneNameMap = "config_5.json";

// ---- small helpers --------------------------------------------------------

std::string Digest(const EVP_MD* md, std::string_view bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &n, md, nullptr);
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (unsigned i = 0; i < n; ++i) {
    s.push_back(hex[out[i] >> 4]);
    s.push_back(hex[out[i] & 15]);
  }
  return s;
}
std::string Sha(std::string_view bytes) { return Digest(EVP_sha256(), bytes); }
std::string Md5(std::string_view bytes) { return Digest(EVP_md5(), bytes); }

std::optional<Image> Decode(const std::string& bytes, std::string* why) {
  return Image::Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), why);
}

std::optional<std::string> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Through a temporary file, so a reader never sees half a file.
bool WriteFileAtomic(const fs::path& p, std::string_view bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
      *error = p.string() + ": cannot write";
      return false;
    }
  }
  fs::rename(tmp, p, ec);
  if (ec) {
    *error = p.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::string Lower(std::string s) { return AssetKey(s); }

// Whole seconds, as DateTime ticks; SOURCE_DATE_EPOCH pins them.
int64_t NowTicks() {
  int64_t seconds = Kivra::Clock::Current().WallNowMs() / 1000;
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch && *epoch) seconds = std::strtoll(epoch, nullptr, 10);
  return Kivra::DateTime::FromUnixMilliseconds(seconds * 1000).ticks();
}

// Runs f(0..n-1) on `jobs` threads.
void ParallelFor(size_t n, unsigned jobs, const std::function<void(size_t)>& f) {
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i; (i = next.fetch_add(1)) < n;) f(i);
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < std::max(1u, jobs) && t < n; ++t)
    threads.emplace_back([&] {
      run();
      Kivra::Image::EndDecodingThread();
    });
  run();
  for (auto& t : threads) t.join();
}

std::vector<fs::path> FilesUnder(const fs::path& dir, std::string_view ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = it->path().filename().string();
    if (file.starts_with(".") || file.ends_with(".tmp")) continue;
    if (!ext.empty() && Lower(it->path().extension().string()) != ext) continue;
    out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A name below a folder: the relative path without its extension.
std::string NameBelow(const fs::path& file, const fs::path& dir) {
  fs::path rel = file.lexically_relative(dir);
  return (rel.parent_path() / rel.stem()).generic_string();
}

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

  void Go() {
    LoadState();
    ReadTemplates();
    ReadConfig();
    ReadTexts();
    ReadArt();
    ReadAudio();
    ReadLevels();
    ReadClips();
    CheckTemplates();
    if (!report_.ok()) return;
    PlanTemplates();
    BuildBundles();
    if (!report_.ok()) return;
    WriteEverything();
  }

 private:
  // ---- reporting ----
  std::string Show(const fs::path& p) const {
    fs::path abs = fs::absolute(p).lexically_normal();
    fs::path rel = abs.lexically_relative(base_);
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return abs.generic_string();
  }
  void Error(const std::string& file, const std::string& field, const std::string& message) {
    std::lock_guard lock(mutex_);
    std::string line = field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
    if (seenErrors_.insert(line).second) report_.errors.push_back(std::move(line));
  }
  void Error(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (seenErrors_.insert(line).second) report_.errors.push_back(line);
  }
  void Warn(const std::string& line) {
    std::lock_guard lock(mutex_);
    if (seenWarnings_.insert(line).second) report_.warnings.push_back(line);
  }

  // `bytes`, when given, receives the file as read.
  std::optional<Value> ParseJson(const fs::path& p, std::string* bytes = nullptr) {
    auto text = ReadFile(p);
    if (!text) {
      Error(Show(p), "", "cannot read");
      return std::nullopt;
    }
    std::string why;
    auto v = Json::Parse(*text, &why);
    if (!v) Error(Show(p), "", "not valid JSON: " + why);
    if (bytes) *bytes = std::move(*text);
    return v;
  }

  // Checks an object's keys against those allowed.
  bool CheckKeys(const Value& v, std::initializer_list<std::string_view> allowed, const std::string& file,
                 const std::string& where) {
    if (!v.IsObject()) {
      Error(file, where, "expected an object");
      return false;
    }
    bool ok = true;
    for (auto& [k, _] : v.Members())
      if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
        Error(file, where.empty() ? k : where + "." + k, "unknown field \"" + k + "\"");
        ok = false;
      }
    return ok;
  }

  void Register(NameInfo info, const std::string& field) {
    auto [it, added] = names_.emplace(Lower(info.name), info);
    if (!added)
      Error(info.file, field,
            fmt::format("duplicate name \"{}\": {} already names a {} in {}", info.name, it->second.name,
                        EnumName(it->second.kind), it->second.file));
  }

  // ---- state ----
  std::string FileHash(const fs::path& p) {
    std::error_code ec;
    struct stat st{};
    const std::string key = fs::absolute(p).string();
    if (::stat(key.c_str(), &st) != 0) return {};
    const int64_t mtime = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    {
      std::lock_guard lock(mutex_);
      if (const Value* old = oldState_["files"].Find(key))
        if (old->Find("size")->AsInt() == int64_t(st.st_size) && old->Find("mtime")->AsInt() == mtime)
          return (newState_["files"][key] = *old).Find("hash")->AsString();
    }
    auto bytes = ReadFile(p);
    if (!bytes) return {};
    std::string h = Sha(*bytes);
    std::lock_guard lock(mutex_);
    Value rec = Value::Object();
    rec["size"] = int64_t(st.st_size);
    rec["mtime"] = mtime;
    rec["hash"] = h;
    newState_["files"][key] = std::move(rec);
    return h;
  }

  void LoadState() {
    oldState_ = Value::Object();
    if (auto text = ReadFile(opt_.state / kStateFile))
      if (auto v = Json::Parse(*text); v && v->IsObject() && v->Find("format") && v->Find("format")->AsInt() == kFormat)
        oldState_ = *v;
    for (const char* k : {"files", "bundles", "outputs"})
      if (!oldState_[k].IsObject()) oldState_[k] = Value::Object();
    newState_ = Value::Object();
    newState_["format"] = kFormat;
    for (const char* k : {"files", "bundles", "outputs"}) newState_[k] = Value::Object();
  }

  // ---- inputs ----
  void ReadTemplates() {
    const fs::path dir = opt_.content / "templates";
    for (auto& file : FilesUnder(dir, ".json")) {
      TemplateFile t;
      t.name = NameBelow(file, dir);
      t.shown = Show(file);
      auto tree = ParseJson(file);
      if (!tree) continue;
      t.source = TemplateSource{t.name, t.shown, std::move(*tree)};
      const bool builtin = t.name.starts_with("Resources/");
      Register({AssetKind::Template, t.name, t.shown, builtin ? "" : TemplateBundle(t.name)}, "");
      templates_.emplace(Lower(t.name), std::move(t));
    }
  }

  static std::string TemplateBundle(const std::string& name) {
    size_t slash = name.find('/');
    return "templates/" + (slash == std::string::npos ? std::string("main") : Lower(name.substr(0, slash)));
  }

  void AddResource(const std::string& path, const std::string& rel, AssetKind kind, std::string bytes) {
    resources_[path] = {rel, kind};
    outputs_.push_back({"Resources/" + rel, std::move(bytes)});
  }

  void ReadConfig() {
    const fs::path dir = opt_.content / "config";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
      const fs::path& file = entry.path();
      if (!entry.is_regular_file() || Lower(file.extension().string()) != ".json") continue;
      std::string bytes;
      auto v = ParseJson(file, &bytes);
      if (!v) continue;
      const std::string stem = file.stem().string();
      if (stem == "AppConfig") CheckAppConfig(*v, Show(file));
      Register({AssetKind::Text, "Resources/Config/" + stem, Show(file), ""}, "");
      AddResource("Config/" + stem, "Config/" + stem + ".json", AssetKind::Text, std::move(bytes));
    }
    // Tables the game loads by name.
    const fs::path tables = dir / "tables";
    std::vector<std::pair<std::string, std::string>> items;  // name, bytes
    for (auto& file : FilesUnder(tables, ".json")) {
      std::string bytes;
      if (!ParseJson(file, &bytes)) continue;
      const std::string name = NameBelow(file, tables);
      Register({AssetKind::Text, name, Show(file), "config/tables"}, "");
      items.emplace_back(name, std::move(bytes));
    }
    if (!items.empty()) AddSimpleBundle("config/tables", AssetKind::Text, std::move(items));
  }

  void CheckAppConfig(const Value& v, const std::string& file) {
    if (!CheckKeys(v,
                   {"appMode", "loadInEditor", "logFlag", "debugToolMode", "debugHttps", "supportUIAutomation",
                    "uiAutomationPort"},
                   file, ""))
      return;
    auto oneOf = [&](const char* key, std::initializer_list<std::string_view> members) {
      const Value* m = v.Find(key);
      if (!m || m->IsInt()) return;
      if (!m->IsString() || std::find(members.begin(), members.end(), m->AsString()) == members.end())
        Error(file, key, "expected one of its member names or a number");
    };
    oneOf("appMode", {"DebugMode", "ReleaseMode"});
    oneOf("debugToolMode", {"Off", "Open"});
    for (const char* key : {"loadInEditor", "debugHttps", "supportUIAutomation"})
      if (const Value* m = v.Find(key); m && !m->IsBool()) Error(file, key, "expected true or false");
    if (const Value* p = v.Find("uiAutomationPort"); p && (!p->IsInt() || p->AsInt() < 1 || p->AsInt() > 65535))
      Error(file, "uiAutomationPort", "expected a port number");
    static constexpr std::string_view flags[] = {"None",      "Normal",     "Warning",   "Error",     "Exception",
                                                 "Editor",    "Android",    "SDK",       "SDK_ERROR", "Net",
                                                 "Net_ERROR", "AD",         "AD_ERROR",  "Framework", "Framework_ERROR",
                                                 "Game",      "Game_ERROR", "TMP_Event", "ALL"};
    if (const Value* f = v.Find("logFlag"); f && !f->IsInt()) {
      if (!f->IsArray()) {
        Error(file, "logFlag", "expected a list of channel names or a number");
      } else {
        for (size_t i = 0; i < f->Size(); ++i)
          if (std::find(std::begin(flags), std::end(flags), (*f)[i].AsString()) == std::end(flags))
            Error(file, fmt::format("logFlag[{}]", i), "unknown channel \"" + (*f)[i].AsString() + "\"");
      }
    }
  }

  void ReadTexts() {
    const fs::path dir = opt_.content / "texts";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (auto& file : FilesUnder(dir, ".json")) {
      fs::path rel = file.lexically_relative(dir);
      if (std::distance(rel.begin(), rel.end()) != 2) continue;  // <Language>/<table>.json
      std::string bytes;
      if (!ParseJson(file, &bytes)) continue;
      const std::string path = "Localization/" + NameBelow(file, dir);
      Register({AssetKind::Text, "Resources/" + path, Show(file), ""}, "");
      AddResource(path, path + ".json", AssetKind::Text, std::move(bytes));
    }
  }

  static bool ReadFloats(const Value* v, float* out, size_t n) {
    if (!v) return true;
    if (!v->IsArray() || v->Size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!(*v)[i].IsNumber()) return false;
      out[i] = float((*v)[i].AsDouble());
    }
    return true;
  }

  void ReadArt() {
    const fs::path list = opt_.bake / "art" / "sprites.json";
    std::error_code ec;
    if (!fs::exists(list, ec)) {
      Warn(fmt::format("no art bake at {}: packing without sprites; sprite names are not checked", Show(list)));
      return;
    }
    artPresent_ = true;
    auto v = ParseJson(list);
    if (!v) return;
    const std::string shown = Show(list);
    if (!v->IsArray()) {
      Error(shown, "", "expected an array of sprites");
      return;
    }
    std::map<std::string, std::vector<SpriteEntry>> atlases;
    std::vector<SpriteEntry> scenes;
    for (size_t i = 0; i < v->Size(); ++i) {
      const Value& e = (*v)[i];
      const Value* nameV = e.IsObject() ? e.Find("name") : nullptr;
      SpriteEntry s;
      s.field = fmt::format("[{}]", i) + (nameV && nameV->IsString() ? "(" + nameV->AsString() + ")" : "");
      s.shown = shown;
      if (!CheckKeys(e, {"name", "atlas", "file", "w", "h", "border", "pivot"}, shown, s.field)) continue;
      bool ok = true;
      auto need = [&](const char* key, auto check) {
        const Value* m = e.Find(key);
        if (!m || !check(*m)) {
          Error(shown, s.field + "." + key, m ? "has the wrong type" : "is missing");
          ok = false;
        }
        return m;
      };
      s.name = need("name", [](const Value& m) { return m.IsString() && !m.AsString().empty(); })->AsString();
      if (!ok) continue;
      const Value* file = need("file", [](const Value& m) { return m.IsString(); });
      const Value* w = need("w", [](const Value& m) { return m.IsInt() && m.AsInt() > 0; });
      const Value* h = need("h", [](const Value& m) { return m.IsInt() && m.AsInt() > 0; });
      if (const Value* a = e.Find("atlas")) {
        if (a->IsString())
          s.atlas = a->AsString();
        else
          Error(shown, s.field + ".atlas", "expected a text"), ok = false;
      }
      if (!ReadFloats(e.Find("border"), s.border, 4))
        Error(shown, s.field + ".border", "expected 4 numbers"), ok = false;
      if (!ReadFloats(e.Find("pivot"), s.pivot, 2)) Error(shown, s.field + ".pivot", "expected 2 numbers"), ok = false;
      if (!ok) continue;
      s.w = int(w->AsInt());
      s.h = int(h->AsInt());
      s.file = list.parent_path() / file->AsString();
      if (!fs::is_regular_file(s.file, ec)) {
        Error(shown, s.field + ".file", "no such file " + Show(s.file));
        continue;
      }
      if (s.atlas.empty() && file->AsString().starts_with(kSceneFolder)) {
        scenes.push_back(std::move(s));
      } else if (s.atlas.empty()) {
        Register({AssetKind::Texture, s.name, shown, "textures/" + Lower(s.name)}, s.field + ".name");
        PlanTexture(s);
      } else {
        Register({AssetKind::Sprite, s.name, shown, "atlases/" + Lower(s.atlas)}, s.field + ".name");
        atlases[s.atlas].push_back(std::move(s));
      }
    }
    for (auto& [atlas, sprites] : atlases) {
      Register({AssetKind::Atlas, atlas, shown, "atlases/" + Lower(atlas)}, sprites.front().field + ".atlas");
      PlanAtlas(atlas, std::move(sprites));
    }
    if (!scenes.empty()) PlanSceneArchive(std::move(scenes), shown);
  }

  // The password is the game's setting, so both sides read the same file.
  std::optional<std::string> SceneArchivePassword() {
    const fs::path file = opt_.content / "config" / "settings.json";
    auto v = ParseJson(file);
    if (!v) return std::nullopt;
    const Value* pw = v->IsObject() ? v->Find("sceneArchivePassword") : nullptr;
    if (!pw || !pw->IsString() || pw->AsString().size() != 16) {
      Error(Show(file), "sceneArchivePassword", "expected 16 characters");
      return std::nullopt;
    }
    return pw->AsString();
  }

  void PlanSceneArchive(std::vector<SpriteEntry> scenes, const std::string& shown) {
    auto password = SceneArchivePassword();
    if (!password) return;
    Register({AssetKind::Binary, kSceneArchive, shown, kSceneBundle}, "");
    BundlePlan plan;
    plan.name = kSceneBundle;
    plan.assets = {kSceneArchive};
    // AES archives differ from run to run, so the key is what goes in, not the bytes.
    std::string key = fmt::format("scenes {} {}", kSceneNameMap, Sha(*password));
    for (auto& s : scenes) key += fmt::format("|{} {} {}x{}", s.name, FileHash(s.file), s.w, s.h);
    plan.key = Sha(key);
    plan.build = [this, scenes = std::move(scenes), password = *password](std::vector<BundleItem>& items) {
      std::vector<std::pair<std::string, std::string>> entries;
      Value map = Value::Object();
      for (const SpriteEntry& s : scenes) {
        auto bytes = ReadFile(s.file);
        std::string why;
        std::optional<Image> pixels = bytes ? Decode(*bytes, &why) : std::nullopt;
        if (!pixels) {
          Error(s.shown, s.field + ".file", Show(s.file) + ": " + (bytes ? why : "cannot read"));
          return false;
        }
        if (pixels->width != s.w || pixels->height != s.h) {
          Error(s.shown, s.field + ".w",
                fmt::format("says {}x{}, the picture is {}x{}", s.w, s.h, pixels->width, pixels->height));
          return false;
        }
        const std::string file = s.name + ".png";
        map[s.name] = file;
        entries.emplace_back(file, std::move(*bytes));
      }
      entries.emplace_back(kSceneNameMap, Json::Write(map));
      try {
        // The pictures are compressed already: a light level saves the time.
        items.push_back(
            {kSceneArchive, AssetKind::Binary, Value(), MainGame::ZipUtility::ZipToMemory(entries, password, 1)});
      } catch (const std::exception& e) {
        Error(scenes.front().shown, "", e.what());
        return false;
      }
      return true;
    };
    plans_.push_back(std::move(plan));
  }

  void PlanTexture(const SpriteEntry& s) {
    BundlePlan plan;
    plan.name = "textures/" + Lower(s.name);
    plan.assets = {s.name};
    Value meta = Value::Object();
    meta["border"] = Value::Array();
    for (float b : s.border) meta["border"].Push(b);
    meta["pivot"] = Value::Array();
    for (float p : s.pivot) meta["pivot"].Push(p);
    plan.key = Sha(fmt::format("texture {} {} {}x{} {}", s.name, FileHash(s.file), s.w, s.h, Json::Write(meta)));
    plan.build = [this, s, meta](std::vector<BundleItem>& items) {
      auto bytes = ReadFile(s.file);
      std::string why;
      std::optional<Image> pixels = bytes ? Decode(*bytes, &why) : std::nullopt;
      if (!pixels) {
        Error(s.shown, s.field + ".file", Show(s.file) + ": " + (bytes ? why : "cannot read"));
        return false;
      }
      if (pixels->width != s.w || pixels->height != s.h) {
        Error(s.shown, s.field + ".w",
              fmt::format("says {}x{}, the picture is {}x{}", s.w, s.h, pixels->width, pixels->height));
        return false;
      }
      items.push_back({s.name, AssetKind::Texture, meta, std::move(*bytes)});
      return true;
    };
    plans_.push_back(std::move(plan));
  }

  void PlanAtlas(const std::string& atlas, std::vector<SpriteEntry> sprites) {
    BundlePlan plan;
    plan.name = "atlases/" + Lower(atlas);
    plan.assets.push_back(atlas);
    std::string key = fmt::format("atlas {} {} {}", atlas, kMaxAtlasSide, kAtlasPadding);
    for (auto& s : sprites) {
      plan.assets.push_back(s.name);
      key += fmt::format("|{} {} {}x{} {},{},{},{} {},{}", s.name, FileHash(s.file), s.w, s.h, s.border[0], s.border[1],
                         s.border[2], s.border[3], s.pivot[0], s.pivot[1]);
    }
    plan.key = Sha(key);
    plan.build = [this, atlas, sprites](std::vector<BundleItem>& items) {
      std::vector<Image> pixels(sprites.size());
      bool ok = true;
      for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteEntry& s = sprites[i];
        auto bytes = ReadFile(s.file);
        std::string why;
        std::optional<Image> decoded = bytes ? Decode(*bytes, &why) : std::nullopt;
        if (decoded) pixels[i] = std::move(*decoded);
        if (!decoded) {
          Error(s.shown, s.field + ".file", Show(s.file) + ": " + (bytes ? why : "cannot read"));
          ok = false;
        } else if (pixels[i].width != s.w || pixels[i].height != s.h) {
          Error(s.shown, s.field + ".w",
                fmt::format("says {}x{}, the picture is {}x{}", s.w, s.h, pixels[i].width, pixels[i].height));
          ok = false;
        }
      }
      if (!ok) return false;
      std::vector<AtlasInput> inputs;
      for (size_t i = 0; i < sprites.size(); ++i) inputs.push_back({sprites[i].name, &pixels[i]});
      auto packed = PackAtlas(inputs);
      if (!packed) {
        Error(sprites.front().shown, sprites.front().field + ".atlas",
              fmt::format("atlas \"{}\" does not fit in {}x{}; split it", atlas, kMaxAtlasSide, kMaxAtlasSide));
        return false;
      }
      std::vector<uint8_t> encoded = packed->page.EncodePng();
      if (encoded.empty()) {
        Error(sprites.front().shown, sprites.front().field + ".atlas", "cannot encode the atlas");
        return false;
      }
      std::string png(encoded.begin(), encoded.end());
      Value meta = Value::Object();
      meta["sprites"] = Value::Array();
      for (auto& s : sprites) meta["sprites"].Push(s.name);
      meta["size"] = Value::Array();
      meta["size"].Push(packed->page.width);
      meta["size"].Push(packed->page.height);
      items.push_back({atlas, AssetKind::Atlas, meta, std::move(png)});
      for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteEntry& s = sprites[i];
        const Rect& r = packed->rects[i];
        Value m = Value::Object();
        m["atlas"] = atlas;
        m["rect"] = Value::Array();
        for (float f : {r.x, r.y, r.width, r.height}) m["rect"].Push(f);
        m["pivot"] = Value::Array();
        for (float p : s.pivot) m["pivot"].Push(p);
        m["border"] = Value::Array();
        for (float b : s.border) m["border"].Push(b);
        items.push_back({s.name, AssetKind::Sprite, m, ""});
      }
      return true;
    };
    plans_.push_back(std::move(plan));
  }

  // A bundle of files taken as they are.
  void AddSimpleBundle(const std::string& bundle, AssetKind kind,
                       std::vector<std::pair<std::string, std::string>> items, std::vector<Value> metas = {}) {
    BundlePlan plan;
    plan.name = bundle;
    std::string key = fmt::format("simple {} {}", bundle, int(kind));
    for (size_t i = 0; i < items.size(); ++i) {
      plan.assets.push_back(items[i].first);
      key += "|" + items[i].first + " " + Sha(items[i].second) + " " + (i < metas.size() ? Json::Write(metas[i]) : "");
    }
    plan.key = Sha(key);
    auto shared = std::make_shared<std::vector<std::pair<std::string, std::string>>>(std::move(items));
    auto sharedMeta = std::make_shared<std::vector<Value>>(std::move(metas));
    plan.build = [shared, sharedMeta, kind](std::vector<BundleItem>& out) {
      for (size_t i = 0; i < shared->size(); ++i)
        out.push_back(
            {(*shared)[i].first, kind, i < sharedMeta->size() ? (*sharedMeta)[i] : Value(), (*shared)[i].second});
      return true;
    };
    plans_.push_back(std::move(plan));
  }

  // A bundle of files read only when it is built; the key hashes each file
  // once per size and modification time.
  void AddFileBundle(const std::string& bundle, AssetKind kind, std::vector<std::pair<std::string, fs::path>> files,
                     std::vector<Value> metas = {}) {
    BundlePlan plan;
    plan.name = bundle;
    std::string key = fmt::format("files {} {}", bundle, int(kind));
    for (size_t i = 0; i < files.size(); ++i) {
      plan.assets.push_back(files[i].first);
      key += "|" + files[i].first + " " + FileHash(files[i].second) + " " +
             (i < metas.size() ? Json::Write(metas[i]) : "");
    }
    plan.key = Sha(key);
    plan.build = [this, files = std::move(files), metas = std::move(metas), kind](std::vector<BundleItem>& out) {
      for (size_t i = 0; i < files.size(); ++i) {
        auto bytes = ReadFile(files[i].second);
        if (!bytes) {
          Error(Show(files[i].second), "", "cannot read");
          return false;
        }
        out.push_back({files[i].first, kind, i < metas.size() ? metas[i] : Value(), std::move(*bytes)});
      }
      return true;
    };
    plans_.push_back(std::move(plan));
  }

  void ReadAudio() {
    const fs::path list = opt_.bake / "audio" / "audio.json";
    std::error_code ec;
    if (!fs::exists(list, ec)) {
      Warn(fmt::format("no audio bake at {}: packing without sounds; clip names are not checked", Show(list)));
      return;
    }
    auto v = ParseJson(list);
    if (!v) return;
    const std::string shown = Show(list);
    if (!v->IsArray()) {
      Error(shown, "", "expected an array of clips");
      return;
    }
    std::map<std::string, std::pair<std::vector<std::pair<std::string, fs::path>>, std::vector<Value>>> bundles;
    for (size_t i = 0; i < v->Size(); ++i) {
      const Value& e = (*v)[i];
      const Value* nameV = e.IsObject() ? e.Find("name") : nullptr;
      const std::string field =
          fmt::format("[{}]", i) + (nameV && nameV->IsString() ? "(" + nameV->AsString() + ")" : "");
      if (!CheckKeys(e, {"name", "file", "kind", "seconds", "loop"}, shown, field)) continue;
      const Value* file = e.Find("file");
      const Value* kind = e.Find("kind");
      const Value* seconds = e.Find("seconds");
      const Value* loop = e.Find("loop");
      bool ok = true;
      if (!nameV || !nameV->IsString() || nameV->AsString().empty())
        Error(shown, field + ".name", "is missing"), ok = false;
      if (!file || !file->IsString()) Error(shown, field + ".file", "is missing"), ok = false;
      if (kind && !kind->IsString()) Error(shown, field + ".kind", "expected a text"), ok = false;
      if (seconds && (!seconds->IsNumber() || seconds->AsDouble() < 0))
        Error(shown, field + ".seconds", "expected a length in seconds"), ok = false;
      if (loop && !loop->IsBool()) Error(shown, field + ".loop", "expected true or false"), ok = false;
      if (!ok) continue;
      const fs::path path = list.parent_path() / file->AsString();
      if (!fs::is_regular_file(path, ec)) {
        Error(shown, field + ".file", "no such file " + Show(path));
        continue;
      }
      const std::string k = kind ? kind->AsString() : "effect";
      const std::string bundle = k == "music" ? "audio/music" : "audio/effects";
      Register({AssetKind::Audio, nameV->AsString(), shown, bundle}, field + ".name");
      Value meta = Value::Object();
      meta["kind"] = k;
      meta["seconds"] = seconds ? float(seconds->AsDouble()) : 0.0f;
      meta["loop"] = loop && loop->AsBool();
      bundles[bundle].first.emplace_back(nameV->AsString(), path);
      bundles[bundle].second.push_back(std::move(meta));
    }
    for (auto& [bundle, items] : bundles)
      AddFileBundle(bundle, AssetKind::Audio, std::move(items.first), std::move(items.second));
  }

  void ReadLevels() {
    const fs::path dir = opt_.bake / "levels";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      Warn(fmt::format("no level bake at {}: packing without levels", Show(dir)));
      return;
    }
    std::vector<std::pair<std::string, fs::path>> items;
    for (auto& file : FilesUnder(dir, "")) {
      const std::string name =
          file.lexically_relative(dir).has_parent_path()
              ? NameBelow(file, dir)
              : (file.extension() == ".bytes" || file.extension() == ".bin" ? file.stem().string()
                                                                            : file.filename().string());
      Register({AssetKind::Binary, name, Show(file), "levels/levels"}, "");
      items.emplace_back(name, file);
    }
    if (!items.empty()) AddFileBundle("levels/levels", AssetKind::Binary, std::move(items));
  }

  void ReadClips() {
    const fs::path dir = opt_.content / "clips";
    std::vector<std::pair<std::string, std::string>> items;
    for (auto& file : FilesUnder(dir, ".json")) {
      std::string bytes;
      if (!ParseJson(file, &bytes)) continue;
      const std::string name = NameBelow(file, dir);
      Register({AssetKind::Clip, name, Show(file), "anim/clips"}, "");
      items.emplace_back(name, std::move(bytes));
    }
    if (!items.empty()) AddSimpleBundle("anim/clips", AssetKind::Clip, std::move(items));
  }

  // ---- templates ----
  // What a field's name stands for while templates are checked.
  Own<Object> Placeholder(AssetKind kind, const std::string& name, const std::type_info& type) {
    auto pixel = [&] { return Texture::Create(Image(1, 1), {}, name); };
    const bool wantsSprite = type == typeid(Sprite) || type == typeid(SpriteAsset);
    switch (kind) {
      case AssetKind::Template:
        return Template::Create(name, Value::Object());
      case AssetKind::Texture:
        return wantsSprite ? Own<Object>(SpriteAsset::Create(Sprite::Of(pixel(), name))) : Own<Object>(pixel());
      case AssetKind::Sprite:
        return SpriteAsset::Create(Sprite::Of(pixel(), name));
      case AssetKind::Atlas:
        return SpriteAtlas::Create(pixel(), {}, name);
      case AssetKind::Text:
      case AssetKind::Binary:
        return TextAsset::Create(name, "", kind);
      case AssetKind::Audio:  // no field type of ours holds one yet
      case AssetKind::Clip:
        return DataAsset::Create(name, Value::Object());
      case AssetKind::Bundle:
        break;
    }
    return {};
  }

  void CheckTemplates() {
    TemplateFile* current = nullptr;
    CheckEachTemplate(current);
  }

  // What a name in a template's field stands for; null when it dangles.
  Own<Object> Resolve(TemplateFile& t, const std::string& name, const std::type_info& type) {
    t.refs.insert(name);
    auto it = names_.find(Lower(name));
    if (it != names_.end()) return Placeholder(it->second.kind, name, type);
    // A kind whose bake is missing cannot be checked.
    const bool sprite = type == typeid(Sprite) || type == typeid(SpriteAsset);
    if ((sprite || type == typeid(Texture) || type == typeid(SpriteAtlas)) && !artPresent_) {
      Warn(fmt::format("{}: \"{}\" not checked: no art bake", t.shown, name));
      return Placeholder(sprite                    ? AssetKind::Sprite
                         : type == typeid(Texture) ? AssetKind::Texture
                                                   : AssetKind::Atlas,
                         name, type);
    }
    return {};
  }

  void CheckEachTemplate(TemplateFile*& current) {
    TemplateLookup lookup = [this](std::string_view name) -> const TemplateSource* {
      auto it = templates_.find(Lower(std::string(name)));
      return it == templates_.end() ? nullptr : &it->second.source;
    };
    for (auto& [key, t] : templates_) {
      current = &t;
      Expansion e = ExpandTemplate(t.source, lookup);
      for (auto& err : e.errors) Error(err);
      if (!e.ok()) continue;
      std::vector<std::string> errors;
      InstantiateOptions options;
      options.file = t.shown;
      options.errors = &errors;
      options.checkOnly = true;
      options.findAsset = [this, &t](const std::string& name, const std::type_info& type) {
        return Resolve(t, name, type);
      };
      Instantiate(e.tree, nullptr, options);
      for (auto& err : errors) Error(err);
      if (errors.empty()) t.payload = Json::Write(e.tree);
    }
    current = nullptr;
  }

  void PlanTemplates() {
    std::map<std::string, std::vector<const TemplateFile*>> bundles;
    for (auto& [key, t] : templates_) {
      if (t.name.starts_with("Resources/")) {
        const std::string path = t.name.substr(std::string("Resources/").size());
        AddResource(path, path + ".json", AssetKind::Template, t.payload);
      } else {
        bundles[TemplateBundle(t.name)].push_back(&t);
      }
    }
    for (auto& [bundle, list] : bundles) {
      BundlePlan plan;
      plan.name = bundle;
      std::set<std::string> deps;
      std::string key = "templates " + bundle;
      auto items = std::make_shared<std::vector<BundleItem>>();
      for (auto* t : list) {
        plan.assets.push_back(t->name);
        Value meta = Value::Object();
        meta["file"] = t->shown;
        key += "|" + t->name + " " + t->shown + " " + Sha(t->payload);
        items->push_back({t->name, AssetKind::Template, meta, t->payload});
        for (auto& ref : t->refs) {
          auto it = names_.find(Lower(ref));
          if (it != names_.end() && it->second.kind != AssetKind::Template && !it->second.bundle.empty() &&
              it->second.bundle != bundle)
            deps.insert(it->second.bundle);
        }
      }
      plan.deps.assign(deps.begin(), deps.end());
      for (auto& d : plan.deps) key += "|dep " + d;
      plan.key = Sha(key);
      plan.build = [items](std::vector<BundleItem>& out) {
        out = *items;
        return true;
      };
      plans_.push_back(std::move(plan));
    }
  }

  // ---- output ----
  fs::path BundleFile(const std::string& name) const { return opt_.out / kBundleFolder / name; }

  void BuildBundles() {
    std::sort(plans_.begin(), plans_.end(), [](auto& a, auto& b) { return a.name < b.name; });
    report_.bundles = int(plans_.size());
    const int64_t now = NowTicks();
    std::vector<size_t> todo;
    for (size_t i = 0; i < plans_.size(); ++i) {
      BundlePlan& p = plans_[i];
      const Value* old = oldState_["bundles"].Find(p.name);
      std::error_code ec;
      const fs::path file = BundleFile(p.name);
      const bool fresh = old && old->Find("key") && old->Find("key")->AsString() == p.key && fs::exists(file, ec) &&
                         int64_t(fs::file_size(file, ec)) == old->Find("size")->AsInt();
      if (fresh) {
        p.md5 = old->Find("md5")->AsString();
        p.size = old->Find("size")->AsInt();
        p.buildTime = old->Find("buildTime")->AsInt();
      } else {
        p.buildTime = now;
        todo.push_back(i);
      }
    }
    // Built beside their place; moved in only when everything succeeded.
    ParallelFor(todo.size(), opt_.jobs, [&](size_t j) {
      BundlePlan& p = plans_[todo[j]];
      std::vector<BundleItem> items;
      if (!p.build(items)) return;
      std::string bytes = WriteBundle(p.name, p.deps, std::move(items));
      p.md5 = Md5(bytes);
      p.size = int64_t(bytes.size());
      std::string error;
      if (!WriteFileAtomic(BundleFile(p.name).string() + ".new", bytes, &error)) Error(error);
      p.built = true;
    });
    if (!report_.ok()) {
      for (auto& p : plans_)
        if (p.built) fs::remove(BundleFile(p.name).string() + ".new");
      return;
    }
    for (auto& p : plans_) {
      if (p.built) {
        std::error_code ec;
        fs::rename(BundleFile(p.name).string() + ".new", BundleFile(p.name), ec);
        if (ec) Error(BundleFile(p.name).string() + ": " + ec.message());
        ++report_.bundlesBuilt;
      }
      Value rec = Value::Object();
      rec["key"] = p.key;
      rec["md5"] = p.md5;
      rec["size"] = p.size;
      rec["buildTime"] = p.buildTime;
      newState_["bundles"][p.name] = std::move(rec);
      newState_["outputs"][std::string(kBundleFolder) + "/" + p.name] = p.md5;
    }
  }

  // Writes a file unless it holds what this packer wrote last time; so an
  // edited AppConfig.json in the output stays until its source changes.
  void Output(const std::string& rel, const std::string& bytes) {
    const std::string hash = Sha(bytes);
    newState_["outputs"][rel] = hash;
    ++report_.files;
    const fs::path file = opt_.out / rel;
    const Value* old = oldState_["outputs"].Find(rel);
    std::error_code ec;
    if (old && old->AsString() == hash && fs::exists(file, ec)) return;
    if (auto existing = ReadFile(file); existing && *existing == bytes) return;
    std::string error;
    if (!WriteFileAtomic(file, bytes, &error)) {
      Error(error);
      return;
    }
    ++report_.filesWritten;
  }

  void WriteEverything() {
    for (auto& f : outputs_) Output(f.rel, f.bytes);
    Value manifest = Value::Object();
    for (auto& [path, r] : resources_) {
      Value e = Value::Object();
      e["file"] = r.first;
      e["kind"] = std::string(EnumName(r.second));
      manifest[path] = std::move(e);
    }
    Output("resources.json", Json::Write(manifest, true) + "\n");

    // One index per package: the bundles under one top folder.
    std::map<std::string, IndexPackage> packages;
    for (auto& p : plans_) {
      const std::string key = p.name.substr(0, p.name.find('/'));
      IndexPackage& pkg = packages[key];
      pkg.key = key;
      const int32_t index = int32_t(pkg.units.size());
      pkg.units.push_back({p.name, p.deps, p.md5, p.buildTime, int32_t(p.size)});
      pkg.assets.push_back({p.name, index, 0});
      std::vector<std::string> sorted = p.assets;
      std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return Lower(a) < Lower(b); });
      for (auto& a : sorted) pkg.assets.push_back({a, index, 1});
      pkg.buildTime = std::max(pkg.buildTime, p.buildTime);
    }
    for (auto& [key, pkg] : packages)
      Output(std::string(kBundleFolder) + "/" + key + "/" + kIndexFile, WriteIndex(pkg));

    // What an earlier run wrote and this one did not.
    for (auto& [rel, _] : oldState_["outputs"].Members())
      if (!newState_["outputs"].Find(rel)) {
        std::error_code ec;
        fs::remove(opt_.out / rel, ec);
      }
    std::string error;
    if (!WriteFileAtomic(opt_.state / kStateFile, Json::Write(newState_, true), &error)) Error(error);
  }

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

}  // namespace

Report Pack(const Options& options) {
  Report report;
  // Templates are checked by building them, which needs an engine.
  std::optional<Engine> engine;
  if (!Engine::TryGet()) engine.emplace();
  Run run(options, report);
  run.Go();
  return report;
}

}  // namespace packer
