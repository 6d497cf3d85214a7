// The art bake into textures, atlases and the scene archive.
#include "Run.h"

#include <fmt/format.h>

#include "Engine/Render/Sprite.h"
#include "GameScripts/Utilities/ZipUtility.h"

namespace packer {

// Turns the art bake into bundle plans. ReadArt sorts the sprite list into lone textures, sprites
// on atlases and scene pictures, and registers their names for the template check that follows.
// Each Plan method then hashes its inputs into the plan's key and leaves a build closure, which
// BuildBundles runs later, on worker threads, when the key differs from the last run's or the old
// bundle is gone. So whatever can change a bundle's content has to go into its key, and a closure
// has to own what it uses. A missing float list here keeps the caller's defaults; a wrong length
// or a non-number fails.
bool Run::ReadFloats(const Value* v, float* out, size_t n) {
  if (!v) return true;
  if (!v->IsArray() || v->Size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (!(*v)[i].IsNumber()) return false;
    out[i] = float((*v)[i].AsDouble());
  }
  return true;
}

// A missing list is a warning, not an error, so content can be packed before the art exists. A bad
// entry is reported and skipped while the loop goes on, so one run shows the faults of many
// entries.
void Run::ReadArt() {
  const fs::path list = opt_.bake / "art" / "sprites.json";
  std::error_code ec;
  if (!fs::exists(list, ec)) {
    Warn(fmt::format("no art bake at {}: packing without sprites; sprite names are not checked", Show(list)));
    return;
  }
  // Set once the list exists, even if it then fails to parse: from here on Resolve gives nothing
  // for an unknown sprite name, where without art it would warn and hand out a placeholder.
  artPresent_ = true;
  auto v = ParseJson(list);
  if (!v) return;
  const std::string shown = Show(list);
  if (!v->IsArray()) {
    Error(shown, "", "expected an array of sprites");
    return;
  }
  const std::map<std::string, std::string> pageOf = ReadPages();
  // Maps an atlas to the atlas whose page it lies on; one that pages.json does not list as a guest
  // owns its own page.
  auto page = [&](const std::string& atlas) {
    auto it = pageOf.find(atlas);
    return it == pageOf.end() ? atlas : it->second;
  };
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
    // Reports a member that is missing or of the wrong type and clears ok, so the faults of one
    // entry are gathered before it is skipped.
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
    if (!ReadFloats(e.Find("border"), s.border, 4)) Error(shown, s.field + ".border", "expected 4 numbers"), ok = false;
    if (!ReadFloats(e.Find("pivot"), s.pivot, 2)) Error(shown, s.field + ".pivot", "expected 2 numbers"), ok = false;
    if (!ok) continue;
    s.w = int(w->AsInt());
    s.h = int(h->AsInt());
    s.file = list.parent_path() / file->AsString();
    if (!fs::is_regular_file(s.file, ec)) {
      Error(shown, s.field + ".file", "no such file " + Show(s.file));
      continue;
    }
    // Naming an atlas wins over the folder: a picture in the scene folder goes into the archive
    // only when it has no atlas. Scene names are not registered one by one; PlanSceneArchive
    // registers the archive alone, so a template cannot refer to a single scene picture.
    if (s.atlas.empty() && file->AsString().starts_with(kSceneFolder)) {
      scenes.push_back(std::move(s));
    } else if (s.atlas.empty()) {
      Register({AssetKind::Texture, s.name, shown, "textures/" + Lower(s.name)}, s.field + ".name");
      PlanTexture(s);
    } else {
      // The sprite is registered under the bundle of the page it lands on, not of its own atlas,
      // since that bundle is what a template using it must depend on. This comes before the move
      // below empties s.
      Register({AssetKind::Sprite, s.name, shown, "atlases/" + Lower(page(s.atlas))}, s.field + ".name");
      atlases[s.atlas].push_back(std::move(s));
    }
  }
  // Gathers the atlases that share a page. With "ui" owning "fx" and "icons", the map yields fx,
  // icons, ui; the first two are appended and ui is put in front, giving ui, fx, icons. PlanAtlas
  // takes the page's name from the front element.
  std::map<std::string, PageAtlases> pages;
  for (auto& [atlas, sprites] : atlases) {
    const std::string owner = page(atlas);
    // Guests need their owner's own sprites to exist, because the bundle and its picture carry the
    // owner's name.
    if (owner != atlas && !atlases.contains(owner)) {
      Error(Show(opt_.content / "art" / "pages.json"), "pages." + owner, "no atlas of that name");
      continue;
    }
    Register({AssetKind::Atlas, atlas, shown, "atlases/" + Lower(owner)}, sprites.front().field + ".atlas");
    PageAtlases& shared = pages[owner];
    shared.emplace(owner == atlas ? shared.begin() : shared.end(), atlas, std::move(sprites));
  }
  for (auto& [owner, shared] : pages) PlanAtlas(std::move(shared));
  if (!scenes.empty()) PlanSceneArchive(std::move(scenes), shown);
}

// Gives guest to owner, from {"pages": {"ui": ["fx"]}} the pair fx, ui. Without the file the map
// is empty and no atlas shares a page.
std::map<std::string, std::string> Run::ReadPages() {
  std::map<std::string, std::string> pageOf;
  const fs::path file = opt_.content / "art" / "pages.json";
  std::error_code ec;
  if (!fs::exists(file, ec)) return pageOf;
  auto v = ParseJson(file);
  if (!v) return pageOf;
  const Value* pages = v->IsObject() ? v->Find("pages") : nullptr;
  if (!pages || !pages->IsObject()) {
    Error(Show(file), "pages", "expected an object of atlas names");
    return pageOf;
  }
  for (const auto& [owner, guests] : pages->Members()) {
    if (!guests.IsArray()) {
      Error(Show(file), "pages." + owner, "expected an array of atlas names");
      continue;
    }
    for (const Value& g : guests.Items()) {
      // A guest may not be its own owner, own a page itself or be listed twice, even under the
      // same owner. That keeps the map one step deep, so a single lookup in ReadArt finds the
      // final page and no cycle can form.
      if (!g.IsString() || g.AsString() == owner || pages->Find(g.AsString()) || pageOf.contains(g.AsString())) {
        Error(Show(file), "pages." + owner, "an atlas goes on one other atlas's page");
        continue;
      }
      pageOf[g.AsString()] = owner;
    }
  }
  return pageOf;
}

// Asked for only when there are scene pictures, so a project without them needs no password. The
// length is counted in bytes.
std::optional<std::string> Run::SceneArchivePassword() {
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

// Decodes the picture and holds it to the size the list states, which is the size that went into
// the bundle's key. On success the file's untouched bytes go to the caller if it passed a string;
// PlanAtlas wants just the pixels and passes none. Runs on worker threads, where Error takes the
// lock.
std::optional<Image> Run::ReadPicture(const SpriteEntry& s, std::string* bytes) {
  std::optional<std::string> read = ReadFile(s.file);
  std::string why;
  std::optional<Image> pixels = read ? Decode(*read, &why) : std::nullopt;
  if (!pixels) {
    Error(s.shown, s.field + ".file", Show(s.file) + ": " + (read ? why : "cannot read"));
    return std::nullopt;
  }
  if (pixels->width != s.w || pixels->height != s.h) {
    Error(s.shown, s.field + ".w",
          fmt::format("says {}x{}, the picture is {}x{}", s.w, s.h, pixels->width, pixels->height));
    return std::nullopt;
  }
  if (bytes) *bytes = std::move(*read);
  return pixels;
}

void Run::PlanSceneArchive(std::vector<SpriteEntry> scenes, const std::string& shown) {
  auto password = SceneArchivePassword();
  if (!password) return;
  Register({AssetKind::Binary, kSceneArchive, shown, kSceneBundle}, "");
  BundlePlan plan;
  plan.name = kSceneBundle;
  plan.assets = {kSceneArchive};
  // AES archives differ from run to run, so the key is what goes in, not the bytes.
  std::string key = fmt::format("scenes {} {}", kSceneNameMap, Sha(*password));
  // Names, content hashes and sizes go in, in list order, so reordering the scenes also rebuilds
  // the archive. The password's hash is there so that a new password rebuilds it too.
  for (auto& s : scenes) key += fmt::format("|{} {} {}x{}", s.name, FileHash(s.file), s.w, s.h);
  plan.key = Sha(key);
  plan.build = [this, scenes = std::move(scenes), password = *password](std::vector<BundleItem>& items) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Scene name to file name, such as "forest" to "forest.png"; it goes into the archive as the
    // last entry.
    Value map = Value::Object();
    for (const SpriteEntry& s : scenes) {
      std::string bytes;
      if (!ReadPicture(s, &bytes)) return false;
      const std::string file = s.name + ".png";
      map[s.name] = file;
      entries.emplace_back(file, std::move(bytes));
    }
    entries.emplace_back(kSceneNameMap, Json::Write(map));
    try {
      // The pictures are compressed already: a light level saves the time.
      items.push_back(
          {kSceneArchive, AssetKind::Binary, Value(), MainGame::ZipUtility::ZipToMemory(entries, password, 1)});
    } catch (const std::exception& e) {
      // Zip failures arrive as exceptions; here they become a reported error and a failed build,
      // so they do not escape from a worker thread.
      Error(scenes.front().shown, "", e.what());
      return false;
    }
    return true;
  };
  plans_.push_back(std::move(plan));
}

// The bundle stores the picture file as it is; decoding serves only to check it.
void Run::PlanTexture(const SpriteEntry& s) {
  BundlePlan plan;
  plan.name = "textures/" + Lower(s.name);
  plan.assets = {s.name};
  Value meta = Value::Object();
  meta["border"] = Value::Array();
  for (float b : s.border) meta["border"].Push(b);
  meta["pivot"] = Value::Array();
  for (float p : s.pivot) meta["pivot"].Push(p);
  // Border and pivot enter the key through the written meta, so changing either rebuilds the
  // bundle though the picture is the same.
  plan.key = Sha(fmt::format("texture {} {} {}x{} {}", s.name, FileHash(s.file), s.w, s.h, Json::Write(meta)));
  // Takes copies of s and meta, because s refers to a local of ReadArt's loop that is gone by the
  // time the closure runs.
  plan.build = [this, s, meta](std::vector<BundleItem>& items) {
    std::string bytes;
    if (!ReadPicture(s, &bytes)) return false;
    items.push_back({s.name, AssetKind::Texture, meta, std::move(bytes)});
    return true;
  };
  plans_.push_back(std::move(plan));
}

// Needs at least one atlas, the page's owner in front, and at least one sprite in each, as ReadArt
// arranges.
void Run::PlanAtlas(PageAtlases atlases) {
  const std::string page = atlases.front().first;
  BundlePlan plan;
  plan.name = "atlases/" + Lower(page);
  // The packing limits are in the key, so changing one of the constants rebuilds the atlases.
  std::string key = fmt::format("atlas {} {} {} {}", page, kMaxAtlasSide, kAtlasPadding, kAtlasBlock);
  for (auto& [atlas, sprites] : atlases) {
    plan.assets.push_back(atlas);
    key += "|atlas " + atlas;
    for (auto& s : sprites) {
      plan.assets.push_back(s.name);
      key += fmt::format("|{} {} {}x{} {},{},{},{} {},{}", s.name, FileHash(s.file), s.w, s.h, s.border[0], s.border[1],
                         s.border[2], s.border[3], s.pivot[0], s.pivot[1]);
    }
  }
  plan.key = Sha(key);
  plan.build = [this, page, atlases](std::vector<BundleItem>& items) {
    // Flattens the sprites atlas by atlas; the pointers lead into the closure's own copy. pixels,
    // inputs and the packed rects all keep this order, so index i means the same sprite in each.
    std::vector<const SpriteEntry*> sprites;
    for (auto& [atlas, own] : atlases)
      for (auto& s : own) sprites.push_back(&s);
    const SpriteEntry& first = *sprites.front();
    std::vector<Image> pixels(sprites.size());
    bool ok = true;
    // Goes on after a bad picture, so all of the page's unreadable ones are reported in one run.
    for (size_t i = 0; i < sprites.size(); ++i) {
      std::optional<Image> decoded = ReadPicture(*sprites[i]);
      if (decoded)
        pixels[i] = std::move(*decoded);
      else
        ok = false;
    }
    if (!ok) return false;
    // The inputs point into pixels, which was given its full size above and must not grow until
    // PackAtlas is done.
    std::vector<AtlasInput> inputs;
    inputs.reserve(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) inputs.push_back({sprites[i]->name, &pixels[i]});
    auto packed = PackAtlas(inputs);
    if (!packed) {
      Error(first.shown, first.field + ".atlas",
            fmt::format("atlas \"{}\" does not fit in {}x{}; split it", page, kMaxAtlasSide, kMaxAtlasSide));
      return false;
    }
    std::vector<uint8_t> encoded = packed->page.EncodePng();
    if (encoded.empty()) {
      Error(first.shown, first.field + ".atlas", "cannot encode the atlas");
      return false;
    }
    // The page's own atlas holds the picture; the others name it.
    std::string png(encoded.begin(), encoded.end());
    for (auto& [atlas, own] : atlases) {
      Value meta = Value::Object();
      meta["sprites"] = Value::Array();
      for (auto& s : own) meta["sprites"].Push(s.name);
      meta["size"] = Value::Array();
      meta["size"].Push(packed->page.width);
      meta["size"].Push(packed->page.height);
      // A guest's item has no bytes and names the page instead; size is still that of the whole
      // shared page.
      if (atlas != page) meta["page"] = page;
      items.push_back({atlas, AssetKind::Atlas, meta, atlas == page ? png : std::string()});
    }
    for (size_t i = 0; i < sprites.size(); ++i) {
      const SpriteEntry& s = *sprites[i];
      const Rect& r = packed->rects[i];
      Value m = Value::Object();
      // Names the sprite's own atlas, even when that is a guest; the page is reached through that
      // atlas's "page" entry.
      m["atlas"] = s.atlas;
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

}  // namespace packer
