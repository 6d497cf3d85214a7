// Reading content/: templates, configuration, texts, sound, levels and clips.
#include "Run.h"

#include <fmt/format.h>

#include "Engine/Assets/TextAsset.h"

namespace packer {

// Reads the authored content and the sound and level bakes into three things: registered names,
// files that go loose under Resources, and plans for bundles. Registration has to be finished
// before CheckTemplates, which looks up in it what the templates refer to. Templates are merely
// parsed and stored here, since they can be checked and planned only once the other names are
// known. Small JSON inputs keep their bytes in memory through AddSimpleBundle, while sounds and
// levels go through AddFileBundle, which hashes them now and reads them at build time. Faults are
// reported and the reading goes on; Go stops afterwards.
void Run::ReadTemplates() {
  const fs::path dir = opt_.content / "templates";
  for (auto& file : FilesUnder(dir, ".json")) {
    TemplateFile t;
    t.name = NameBelow(file, dir);
    t.shown = Show(file);
    auto tree = ParseJson(file);
    if (!tree) continue;
    t.source = TemplateSource{t.name, t.shown, std::move(*tree)};
    // A template under Resources/ ships as a loose file. Its empty bundle name tells PlanTemplates
    // that using it adds no dependency.
    const bool builtin = t.name.starts_with("Resources/");
    Register({AssetKind::Template, t.name, t.shown, builtin ? "" : TemplateBundle(t.name)}, "");
    // Keyed in lower case, as names_ is, so templates find each other whatever the case. Of two
    // names differing only in case the first stays, and Register has already reported the second.
    templates_.emplace(Lower(t.name), std::move(t));
  }
}

// One bundle for each top folder: "Shop/rows/item" goes to "templates/shop", and "hero", which has
// no folder, to "templates/main".
std::string Run::TemplateBundle(const std::string& name) {
  size_t slash = name.find('/');
  return "templates/" + (slash == std::string::npos ? std::string("main") : Lower(name.substr(0, slash)));
}

// Records the file twice: in the manifest under the path without extension, and as an output under
// Resources/. For "Config/AppConfig" the file is "Resources/Config/AppConfig.json".
void Run::AddResource(const std::string& path, const std::string& rel, AssetKind kind, std::string bytes) {
  resources_[path] = {rel, kind};
  outputs_.push_back({"Resources/" + rel, std::move(bytes)});
}

void Run::ReadConfig() {
  const fs::path dir = opt_.content / "config";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  // Does not descend, so the tables folder is passed over here and read below into a bundle
  // instead of loose files.
  for (auto& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& file = entry.path();
    if (!entry.is_regular_file() || Lower(file.extension().string()) != ".json") continue;
    std::string bytes;
    auto v = ParseJson(file, &bytes);
    if (!v) continue;
    const std::string stem = file.stem().string();
    if (stem == "AppConfig") CheckAppConfig(*v, Show(file));
    // The registered name begins with Resources/, while the manifest path given to AddResource
    // does not.
    Register({AssetKind::Text, "Resources/Config/" + stem, Show(file), ""}, "");
    AddResource("Config/" + stem, "Config/" + stem + ".json", AssetKind::Text, std::move(bytes));
  }
  // Tables the game loads by name.
  const fs::path tables = dir / "tables";
  std::vector<std::pair<std::string, std::string>> items;  // name, bytes
  for (auto& file : FilesUnder(tables, ".json")) {
    std::string bytes;
    // The parse is just a check; the original bytes are what gets packed, formatting included.
    if (!ParseJson(file, &bytes)) continue;
    const std::string name = NameBelow(file, tables);
    Register({AssetKind::Text, name, Show(file), "config/tables"}, "");
    items.emplace_back(name, std::move(bytes));
  }
  // Without tables no plan is made, so no empty bundle is written.
  if (!items.empty()) AddSimpleBundle("config/tables", AssetKind::Text, std::move(items));
}

// Checks the values after the keys, and stops at the keys if one is unknown. A missing setting is
// accepted throughout.
void Run::CheckAppConfig(const Value& v, const std::string& file) {
  if (!CheckKeys(v,
                 {"appMode", "loadInEditor", "logFlag", "debugToolMode", "debugHttps", "supportUIAutomation",
                  "uiAutomationPort"},
                 file, ""))
    return;
  // A whole number passes unchecked; a text has to match a member name exactly, case included.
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

void Run::ReadTexts() {
  const fs::path dir = opt_.content / "texts";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  for (auto& file : FilesUnder(dir, ".json")) {
    fs::path rel = file.lexically_relative(dir);
    // Counts the path's parts: "en/ui.json" has two and is taken, while "ui.json" with one and
    // "en/old/ui.json" with three are passed over without a report.
    if (std::distance(rel.begin(), rel.end()) != 2) continue;  // <Language>/<table>.json
    std::string bytes;
    if (!ParseJson(file, &bytes)) continue;
    const std::string path = "Localization/" + NameBelow(file, dir);
    Register({AssetKind::Text, "Resources/" + path, Show(file), ""}, "");
    AddResource(path, path + ".json", AssetKind::Text, std::move(bytes));
  }
}

// metas runs parallel to items and may be shorter or left out; an item beyond its end gets a
// default Value.
void Run::AddSimpleBundle(const std::string& bundle, AssetKind kind,
                          std::vector<std::pair<std::string, std::string>> items, std::vector<Value> metas) {
  BundlePlan plan;
  plan.name = bundle;
  std::string key = fmt::format("simple {} {}", bundle, int(kind));
  for (size_t i = 0; i < items.size(); ++i) {
    plan.assets.push_back(items[i].first);
    // Name, content hash and meta all count, in the order given, so callers should pass items in a
    // stable order. FilesUnder sorts for that reason.
    key += "|" + items[i].first + " " + Sha(items[i].second) + " " + (i < metas.size() ? Json::Write(metas[i]) : "");
  }
  plan.key = Sha(key);
  // Held by shared pointer, so a copy of the closure does not copy the contents of the files.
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

// As AddSimpleBundle, but holds paths instead of bytes, so large files are in memory only while
// their bundle is built, and unchanged bundles do not load them for building.
void Run::AddFileBundle(const std::string& bundle, AssetKind kind, std::vector<std::pair<std::string, fs::path>> files,
                        std::vector<Value> metas) {
  BundlePlan plan;
  plan.name = bundle;
  std::string key = fmt::format("files {} {}", bundle, int(kind));
  for (size_t i = 0; i < files.size(); ++i) {
    plan.assets.push_back(files[i].first);
    key +=
        "|" + files[i].first + " " + FileHash(files[i].second) + " " + (i < metas.size() ? Json::Write(metas[i]) : "");
  }
  plan.key = Sha(key);
  plan.build = [this, files = std::move(files), metas = std::move(metas), kind](std::vector<BundleItem>& out) {
    for (size_t i = 0; i < files.size(); ++i) {
      // Runs on a worker thread, perhaps well after the hash was taken, so a file that has
      // vanished meanwhile fails the build here.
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

// Like the art, a missing bake is a warning. Entries are checked in full before one is dropped, so
// several faults in an entry show together.
void Run::ReadAudio() {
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
  // For each bundle, its files and their metas; the two lists are filled in step below, since
  // AddFileBundle pairs them by index.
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
    // Two bundles in all: a kind other than "music" goes with the effects, and a missing kind
    // counts as "effect". The meta keeps the kind as written.
    const std::string bundle = k == "music" ? "audio/music" : "audio/effects";
    Register({AssetKind::Audio, nameV->AsString(), shown, bundle}, field + ".name");
    Value meta = Value::Object();
    meta["kind"] = k;
    // Length and loop are optional in the list but always written to the meta, as 0 and false when
    // absent.
    meta["seconds"] = seconds ? float(seconds->AsDouble()) : 0.0f;
    meta["loop"] = loop && loop->AsBool();
    bundles[bundle].first.emplace_back(nameV->AsString(), path);
    bundles[bundle].second.push_back(std::move(meta));
  }
  for (auto& [bundle, items] : bundles)
    AddFileBundle(bundle, AssetKind::Audio, std::move(items.first), std::move(items.second));
}

void Run::ReadLevels() {
  const fs::path dir = opt_.bake / "levels";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Warn(fmt::format("no level bake at {}: packing without levels", Show(dir)));
    return;
  }
  std::vector<std::pair<std::string, fs::path>> items;
  for (auto& file : FilesUnder(dir, "")) {
    // In a subfolder the extension is dropped whatever it is: "world1/03.dat" becomes "world1/03".
    // Directly in the folder only .bytes and .bin are dropped, so "map.bytes" becomes "map" but
    // "order.json" keeps its full name.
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

// A missing folder gives an empty list from FilesUnder, hence no clips, no bundle and no warning.
void Run::ReadClips() {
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

}  // namespace packer
