// The asset database: what the data root holds, where each name is, and
// loading it on the main thread. Loads off it are in Assets.Async.cpp.
#include "Engine/Assets/Assets.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include <fmt/format.h>

#include "Engine/Assets/Assets.Internal.h"
#include "Engine/Assets/TextAsset.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/Template.h"
#include "Engine/UI/Graphics/AssetFields.h"

namespace fs = std::filesystem;

namespace Kivra {

using namespace assets_detail;

namespace {
constexpr std::string_view kResourceManifest = "resources.json";
// Lies among the bundles without being one, so Scan passes over it.
constexpr std::string_view kIndexFile = "asset_bindle_config.bin";
// A loaded picture is only drawn, so a window's device frees its pixels once
// they are uploaded; a headless run keeps them for the pictures it is asked for.
constexpr TextureOptions kAssetTexture{.keepPixels = false};

// A loose file's kind when the manifest does not say.
AssetKind KindByExtension(const fs::path& file) {
  std::string ext = AssetKey(file.extension().string());
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Texture;
  if (ext == ".json" || ext == ".txt") return AssetKind::Text;
  if (ext == ".ogg" || ext == ".wav") return AssetKind::Audio;
  return AssetKind::Binary;
}

// Drops leading slashes only: "//ui/logo" becomes "ui/logo".
std::string Trimmed(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return std::string(path);
}

// The i-th number of a metadata value. An array that is too short gives the fallback, and a plain
// number serves for each i: a pivot of 0.2 reads as (0.2, 0.2), while [0.2] reads as (0.2, 0.5)
// with the fallback of 0.5.
float Num(const Value& meta, std::string_view key, size_t i, float fallback) {
  const Value* v = meta.Find(key);
  if (!v) return fallback;
  if (v->IsArray()) return i < v->Size() ? float((*v)[i].AsDouble(fallback)) : fallback;
  return float(v->AsDouble(fallback));
}
// A sprite's frame, from its own entry's metadata.
SpriteFrame FrameOf(const BundleEntry& s) {
  const Value& m = s.meta;
  SpriteFrame f;
  f.name = s.name;
  f.rect = Rect{Num(m, "rect", 0, 0), Num(m, "rect", 1, 0), Num(m, "rect", 2, 0), Num(m, "rect", 3, 0)};
  f.pivot = Vec2(Num(m, "pivot", 0, 0.5f), Num(m, "pivot", 1, 0.5f));
  f.border = Vec4(Num(m, "border", 0, 0), Num(m, "border", 1, 0), Num(m, "border", 2, 0), Num(m, "border", 3, 0));
  return f;
}

// Touching the edge is allowed: x 96 and width 32 fit a texture 128 wide, x 97 does not. An empty
// rect, which is also what missing metadata gives, is refused.
bool Inside(const Rect& r, const Texture& texture) {
  return r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.xMax() <= float(texture.width()) &&
         r.yMax() <= float(texture.height());
}

bool Lists(const Value& atlasMeta, std::string_view sprite) {
  const Value* names = atlasMeta.Find("sprites");
  if (!names || !names->IsArray()) return false;
  return std::any_of(names->Items().begin(), names->Items().end(),
                     [&](const Value& n) { return n.IsString() && n.AsString() == sprite; });
}
}  // namespace

// Walks the whole tree and takes values only, not member names. Strings that name no asset come
// along too; the prefetch looks each one up with Locate and drops those.
void assets_detail::CollectStrings(const Value& v, std::unordered_set<std::string>& out,
                                   std::unordered_set<std::string>& includes) {
  if (v.IsString()) {
    out.insert(v.AsString());
  } else if (v.IsArray()) {
    for (const Value& item : v.Items()) CollectStrings(item, out, includes);
  } else if (v.IsObject()) {
    for (const auto& [key, item] : v.Members()) {
      // An included name lands in both sets, as the recursive call adds it to out as well. Only a
      // plain string counts as an include, not a list of them.
      if (key == "include" && item.IsString()) includes.insert(item.AsString());
      CollectStrings(item, out, includes);
    }
  }
}

// ---- the database ---------------------------------------------------------

Assets& Assets::Get() {
  Engine& engine = Engine::Get();
  if (auto* a = engine.FindSingleton<Assets>()) return *a;
  return *engine.AdoptSingleton(std::make_shared<Assets>(DefaultRoot()));
}

std::string Assets::DefaultRoot() {
  std::error_code ec;
  // Linux's link to the running program: /opt/game/app gives /opt/game/assets. Where it cannot be
  // read, the folder is taken relative to the working directory.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "assets";
  return (exe.parent_path() / "assets").string();
}

Assets::Assets(std::string root) : root_(std::move(root)) {
#ifdef __GLIBC__
  // Pictures are decoded on the workers and freed on the main thread. Left
  // to itself, the allocator raises its mapping threshold after the first
  // large free and serves the next pictures from per-thread heaps that are
  // never given back: each large buffer gets a mapping of its own instead.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  Image::PrepareThreadedDecoding();
  // A few threads decode pictures (a background 20 to 60 ms, a large atlas
  // 70 ms) while the frames go on; a screen's pictures decode side by side.
  workers_ = std::make_unique<Workers>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 4u));
  if (Engine* engine = Engine::TryGet()) {
    hook_ = engine->AddPhaseHook(FramePhase::Routines, [this] { Pump(false); }, -100);
    // A template read ahead names its pictures as the frame begins, so that
    // they decode during the frame's work rather than after it.
    aheadHook_ = engine->AddPhaseHook(FramePhase::RunFirst, [this] { Pump(true); }, -100);
  }
}

Assets::~Assets() {
  // Comes first, so that the threads are joined before the other members go. A job still queued is
  // not run.
  workers_.reset();
  if (Engine* engine = Engine::TryGet())
    for (int hook : {hook_, aheadHook_})
      if (hook) engine->RemovePhaseHook(hook);
}

// Forgets everything tied to the old root; the next lookup scans the new one. Objects already
// handed out live on with their owners, but a later load of the same name makes a new one. Jobs
// still pending finish with the entries they hold, and Keep discards their prefetched data because
// decoding_ no longer lists them.
void Assets::SetRoot(std::string root) {
  root_ = std::move(root);
  scanned_ = false;
  catalogue_.clear();
  resources_.clear();
  scannedBundles_.clear();
  cache_.clear();
  decoding_.clear();
  decoded_.clear();
  templateNames_.clear();
}

std::string Assets::BundlePath(std::string_view bundleName) const {
  return (fs::path(root_) / kBundleFolder / std::string(bundleName)).string();
}

void Assets::Scan() {
  if (scanned_) return;
  // Set before the work, so a missing folder or a broken file is not tried again at each lookup.
  scanned_ = true;
  std::error_code ec;
  // Bundles: every file under export_bundles but the indexes.
  std::vector<fs::path> files;
  const fs::path bundles = fs::path(root_) / kBundleFolder;
  if (fs::is_directory(bundles, ec))
    for (auto it = fs::recursive_directory_iterator(bundles, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string file = it->path().filename().string();
      if (file == kIndexFile || file.starts_with(".")) continue;
      files.push_back(it->path());
    }
  // Directory order is arbitrary. Sorting makes "the first wins" below mean the same bundle on
  // each machine: of files a and b that share an asset name, a is used.
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    auto index = std::make_shared<BundleIndex>();
    std::string error;
    if (!ReadBundleIndex(file.string(), *index, &error)) {
      Log::Error(error);
      continue;
    }
    // The time is kept for ScannedIndex, which normalises its path the same way: data/./ui finds
    // data/ui.
    if (auto time = fs::last_write_time(file, ec); !ec)
      scannedBundles_[file.lexically_normal().string()] = {index, int64_t(time.time_since_epoch().count())};
    for (auto& e : index->entries) {
      // The plain pointer to the entry stays valid because Located also holds the index that owns
      // it. emplace leaves an earlier entry in place.
      auto [it, added] = catalogue_.emplace(AssetKey(e.name), Located{index, file.string(), &e});
      if (!added)
        Log::Warningf("asset \"{}\" is in {} and in {}; the first wins", e.name, it->second.path, file.string());
    }
  }

  // Built-in resources: what the manifest lists, then any other file.
  auto loose = std::make_shared<BundleIndex>();
  const fs::path resRoot = fs::path(root_) / kResourceFolder;
  std::vector<std::pair<std::string, fs::path>> found;
  std::unordered_map<std::string, AssetKind> kinds;
  std::ifstream manifest(fs::path(root_) / kResourceManifest, std::ios::binary);
  if (manifest) {
    std::stringstream text;
    text << manifest.rdbuf();
    std::string why;
    auto v = Json::Parse(text.str(), &why);
    if (!v || !v->IsObject()) {
      Log::Errorf("{}: {}", (fs::path(root_) / kResourceManifest).string(), v ? "expected an object" : why);
    } else {
      for (auto& [path, info] : v->Members()) {
        const Value* file = info.Find("file");
        const Value* kind = info.Find("kind");
        auto k = kind ? EnumParse<AssetKind>(kind->AsString()) : std::nullopt;
        // A bad line is reported and left out, but its file can still turn up in the walk below
        // under its own path.
        if (!file || !file->IsString() || !k) {
          Log::Errorf("{}: \"{}\": needs a file and a kind", (fs::path(root_) / kResourceManifest).string(), path);
          continue;
        }
        kinds[AssetKey(Trimmed(path))] = *k;
        found.emplace_back(Trimmed(path), resRoot / file->AsString());
      }
    }
  }
  if (fs::is_directory(resRoot, ec))
    for (auto it = fs::recursive_directory_iterator(resRoot, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (!it->is_regular_file(ec) || it->path().filename().string().starts_with(".")) continue;
      fs::path rel = fs::relative(it->path(), resRoot, ec);
      // The name is the path below Resources without the extension: ui/logo.png becomes ui/logo.
      std::string path = (rel.parent_path() / rel.stem()).generic_string();
      // What the manifest named keeps its kind. Of ui/logo.png and ui/logo.txt only the first met
      // is kept, as both have the same name.
      if (!kinds.count(AssetKey(path))) {
        kinds[AssetKey(path)] = KindByExtension(it->path());
        found.emplace_back(path, it->path());
      }
    }
  loose->entries.reserve(found.size());
  for (auto& [path, file] : found) {
    BundleEntry e;
    e.name = path;
    e.kind = kinds[AssetKey(path)];
    loose->entries.push_back(std::move(e));
  }
  // Pointers to the entries are taken only after the last push_back, since a growing vector would
  // move them.
  for (size_t i = 0; i < found.size(); ++i)
    resources_.emplace(AssetKey(found[i].first), Located{loose, found[i].second.string(), &loose->entries[i], true});
}

// Hands out the scan's index only while the file's size and time match what was read. A changed or
// vanished file gives null, and the caller then reads the file itself.
std::shared_ptr<const BundleIndex> Assets::ScannedIndex(const std::string& path) {
  Scan();
  auto it = scannedBundles_.find(fs::path(path).lexically_normal().string());
  if (it == scannedBundles_.end()) return {};
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size != it->second.index->fileSize) return {};
  const auto time = fs::last_write_time(path, ec);
  if (ec || int64_t(time.time_since_epoch().count()) != it->second.time) return {};
  return it->second.index;
}

// The result holds a share of its index, so it stays usable in a job even after SetRoot.
std::optional<Assets::Located> Assets::Locate(std::string_view name) {
  Scan();
  auto it = catalogue_.find(AssetKey(name));
  if (it == catalogue_.end()) return std::nullopt;
  return it->second;
}

// A name space apart from the catalogue: a resource and a bundled asset may share a name.
std::optional<Assets::Located> Assets::LocateResource(std::string_view path) {
  Scan();
  auto it = resources_.find(AssetKey(Trimmed(path)));
  if (it == resources_.end()) return std::nullopt;
  return it->second;
}

bool Assets::Contains(std::string_view name) { return Locate(name).has_value(); }

std::optional<AssetKind> Assets::KindOf(std::string_view name) {
  auto at = Locate(name);
  if (!at) return std::nullopt;
  return at->entry->kind;
}

std::vector<std::string> Assets::Names() {
  Scan();
  std::vector<std::string> names;
  for (auto& [key, at] : catalogue_) names.push_back(at.entry->name);
  std::sort(names.begin(), names.end());
  return names;
}

bool Assets::ResourceExists(std::string_view path) { return LocateResource(path).has_value(); }

// The cache does not own: Lock gives null once the last owner is gone, and the asset is then
// loaded anew.
Own<Object> Assets::Cached(const std::string& key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? Own<Object>() : it->second.Lock();
}

void Assets::Cache(const std::string& key, const Own<Object>& asset) {
  if (asset) cache_[key] = Ref<Object>(asset.Get());
}

// The atlas a sprite is cut from, looked up in the sprite's own bundle. When there is none the
// sprite itself comes back, and callers tell that by comparing entries.
Assets::Located Assets::AtlasOf(const Located& sprite) {
  if (sprite.loose || sprite.entry->kind != AssetKind::Sprite) return sprite;
  const Value* atlas = sprite.entry->meta.Find("atlas");
  const BundleEntry* e = atlas ? sprite.index->Find(atlas->AsString()) : nullptr;
  if (!e || e->kind != AssetKind::Atlas) return sprite;
  return Located{sprite.index, sprite.path, e, false};
}

// An atlas may name another atlas as its page and use that one's picture. One step only: a page
// that names a page itself is not followed, and the atlas then counts as its own page.
Assets::Located Assets::PageOf(const Located& atlas) {
  if (atlas.loose || atlas.entry->kind != AssetKind::Atlas) return atlas;
  const Value* page = atlas.entry->meta.Find("page");
  const BundleEntry* e = page ? atlas.index->Find(page->AsString()) : nullptr;
  if (!e || e->kind != AssetKind::Atlas || e->meta.Find("page")) return atlas;
  return Located{atlas.index, atlas.path, e, false};
}

// Leads from a sprite to its atlas to the page whose bytes must be read, so sprites of one page
// share one read. Other kinds and loose files come back unchanged.
Assets::Located Assets::DataOf(const Located& at) { return PageOf(AtlasOf(at)); }

bool Assets::PreparesPictures() {
  Renderer* renderer = Renderer::Current();
  return renderer && renderer->device().TakesPrepared();
}

// Called on workers as well as on the main thread, so it touches none of the database's members
// and takes prepare and samples as arguments. A failure to open, decode or parse ends up in
// raw.error, for the caller to report or drop.
Assets::Raw Assets::Fetch(const Located& data, bool prepare, bool samples) {
  Raw raw;
  if (data.loose) {
    std::ifstream in(data.path, std::ios::binary);
    if (!in) {
      raw.error = data.path + ": file not found";
      return raw;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    raw.bytes = ss.str();
  } else if (data.entry->kind == AssetKind::Sprite) {
    raw.error = fmt::format("{}: damaged bundle: sprite \"{}\" has no atlas in it", data.path, data.entry->name);
    return raw;
  } else if (!ReadBundleEntry(data.path, *data.entry, raw.bytes, &raw.error)) {
    return raw;
  }
  if (IsPicture(data.entry->kind)) {
    std::string why;
    auto image = Image::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(raw.bytes.data()), raw.bytes.size()), &why);
    if (image) {
      raw.pixels = std::move(*image);
      if (prepare) raw.prepared = Texture::Prepare(raw.pixels);
    } else
      raw.error = fmt::format("{}: \"{}\": cannot decode the picture: {}", data.path, data.entry->name, why);
    // The encoded bytes are not needed any more, and a prefetch may hold this Raw for many frames.
    raw.bytes.clear();
  } else if (data.entry->kind == AssetKind::Template || data.entry->kind == AssetKind::Clip) {
    std::string why;
    raw.tree = Json::Parse(raw.bytes, &why);
    if (!raw.tree)
      raw.error = (data.loose ? data.path : fmt::format("{}: \"{}\"", data.path, data.entry->name)) + ": " + why;
    raw.bytes.clear();
  } else if (ReadsAhead(*data.entry)) {
    // The clip keeps its bytes, to decode them when they are needed.
    raw.sound = AudioClip::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(raw.bytes.data()), raw.bytes.size()), nullptr,
        samples && !IsMusic(*data.entry));
  }
  return raw;
}

// Keyed by the page, so atlases that share a page share one texture. The prefix keeps it apart
// from the atlas object cached under the plain name.
std::string Assets::TextureKey(const Located& atlas) { return "#texture/" + AssetKey(PageOf(atlas).entry->name); }

Own<Texture> Assets::AtlasTexture(const Located& atlas, Raw& raw) {
  const std::string key = TextureKey(atlas);
  // When the texture is alive, raw is not used and may be empty, as it is when NeedsData said no.
  if (Own<Object> cached = Cached(key)) return AssetCast<Texture>(cached);
  Own<Texture> texture =
      Texture::Create(std::move(raw.pixels), kAssetTexture, PageOf(atlas).entry->name, std::move(raw.prepared));
  Cache(key, texture);
  return texture;
}

// Whether loading `at` must read and decode: not when it, or for a sprite or
// an atlas the picture, is still alive.
bool Assets::NeedsData(const Located& at) const {
  const std::string key = at.loose ? "resources/" + AssetKey(at.entry->name) : AssetKey(at.entry->name);
  if (Cached(key)) return false;
  if (at.loose) return true;
  // An atlas object can be gone while a sprite still owns its texture; then only the frames are
  // rebuilt, without decoding.
  if (at.entry->kind == AssetKind::Atlas) return !Cached(TextureKey(at));
  if (at.entry->kind == AssetKind::Sprite) {
    Located data = const_cast<Assets*>(this)->DataOf(at);
    // A sprite without an atlas counts as needing data, so that Fetch gets to report the damage.
    return data.entry == at.entry || !Cached(TextureKey(data));
  }
  return true;
}

// Turns data into the Object on the main thread. raw belongs to DataOf(at), not to at: for a
// sprite it is the page's picture. It may be empty when NeedsData said that nothing has to be
// read.
Own<Object> Assets::Make(const Located& at, Raw raw, std::string* error) {
  auto fail = [&](std::string message) -> Own<Object> {
    if (error) *error = std::move(message);
    return {};
  };
  if (!raw.error.empty()) return fail(std::move(raw.error));
  const BundleEntry& e = *at.entry;
  const std::string key = at.loose ? "resources/" + AssetKey(e.name) : AssetKey(e.name);
  // Another load may have made it since raw was read; giving that one back keeps one live object
  // for a name.
  if (Own<Object> cached = Cached(key)) return cached;
  const Value& meta = e.meta;
  auto where = [&] { return at.loose ? at.path : fmt::format("{}: \"{}\"", at.path, e.name); };

  Own<Object> made;
  switch (e.kind) {
    case AssetKind::Template: {
      if (!raw.tree) return fail(where() + ": not read");
      const Value* file = meta.Find("file");
      made = Template::Create(e.name, std::move(*raw.tree), file ? file->AsString() : where());
      break;
    }
    case AssetKind::Texture:
      made = Texture::Create(std::move(raw.pixels), kAssetTexture, e.name, std::move(raw.prepared));
      break;
    case AssetKind::Sprite: {
      Located atlasAt = AtlasOf(at);
      if (atlasAt.entry == at.entry) return fail(fmt::format("{}: damaged bundle: sprite without its atlas", where()));
      // The atlas's texture and this sprite's frame: making the whole atlas
      // for one sprite would read every frame of it.
      Sprite sprite;
      if (auto atlas = AssetCast<SpriteAtlas>(Cached(AssetKey(atlasAt.entry->name)))) {
        sprite = atlas->Get(e.name);
      } else if (Lists(atlasAt.entry->meta, e.name)) {
        // The texture goes into the cache under the page's key. Of two sprites loaded from one
        // atlas, the first decodes the picture and the second finds it there, as long as something
        // still owns that texture.
        Own<Texture> texture = AtlasTexture(atlasAt, raw);
        SpriteFrame frame = FrameOf(e);
        if (!texture || !Inside(frame.rect, *texture))
          return fail(fmt::format("{}: damaged bundle: sprite \"{}\" lies outside its atlas", at.path, e.name));
        sprite = Sprite::Of(std::move(texture), frame);
      }
      // Reached with no sprite when the living atlas lacks it or the atlas's list does not name
      // it.
      if (!sprite) return fail(fmt::format("{}: atlas \"{}\" does not hold it", where(), atlasAt.entry->name));
      made = SpriteAsset::Create(std::move(sprite));
      break;
    }
    case AssetKind::Atlas: {
      Own<Texture> texture = AtlasTexture(at, raw);
      std::vector<SpriteFrame> frames;
      if (const Value* names = meta.Find("sprites"); names && names->IsArray())
        for (auto& n : names->Items()) {
          const BundleEntry* s = at.index->Find(n.AsString());
          // A listed name without a sprite entry is passed over, while a frame outside the picture
          // fails the whole atlas.
          if (!s || s->kind != AssetKind::Sprite) continue;
          SpriteFrame f = FrameOf(*s);
          if (!texture || !Inside(f.rect, *texture))
            return fail(fmt::format("{}: damaged bundle: sprite \"{}\" lies outside its atlas", at.path, s->name));
          frames.push_back(std::move(f));
        }
      made = SpriteAtlas::Create(std::move(texture), std::move(frames), e.name);
      break;
    }
    case AssetKind::Text:
    case AssetKind::Binary:
      made = TextAsset::Create(e.name, std::move(raw.bytes), e.kind);
      break;
    case AssetKind::Audio: {
      std::vector<uint8_t> bytes(raw.bytes.begin(), raw.bytes.end());
      // When Fetch got no sound out of the bytes, FromBytes is tried with them; null from either
      // fails the load.
      if (raw.sound)
        made = AudioClip::FromDecoded(e.name, std::move(*raw.sound), std::move(bytes), IsMusic(e));
      else
        made = AudioClip::FromBytes(e.name, std::move(bytes), IsMusic(e));
      if (!made) return fail(where() + ": cannot decode the sound");
      break;
    }
    case AssetKind::Clip: {
      if (!raw.tree) return fail(where() + ": not read");
      made = DataAsset::Create(e.name, std::move(*raw.tree));
      break;
    }
    case AssetKind::Bundle:
      return fail(where() + ": a bundle inside a bundle");
  }
  Cache(key, made);
  return made;
}

Own<Object> Assets::LoadLocated(const Located& at, std::string* error) {
  return Make(at, NeedsData(at) ? Take(DataOf(at)) : Raw{}, error);
}

// Names the bytes, not the asset: a bundled entry adds its name to the path, as in ui|icon, so
// entries of one file and equal names in two files stay apart.
std::string Assets::DataKey(const Located& data) {
  return (data.loose ? data.path : data.path + "|" + AssetKey(data.entry->name));
}

Own<Object> Assets::Load(std::string_view name) {
  auto at = Locate(name);
  if (!at) {
    Log::Errorf("no asset \"{}\" under {}", name, (fs::path(root_) / kBundleFolder).string());
    return {};
  }
  std::string error;
  Own<Object> asset = LoadLocated(*at, &error);
  if (!asset) Log::Error(error);
  return asset;
}

Sprite Assets::LoadSprite(std::string_view name) {
  auto at = Locate(name);
  if (at && at->entry->kind == AssetKind::Texture) {
    Own<Texture> texture = AssetCast<Texture>(Load(name));
    // A whole texture passes for a sprite; its pivot and border come from the texture's own
    // metadata, with the centre and no border as defaults.
    Sprite s = Sprite::Of(texture, at->entry->name);
    const Value& m = at->entry->meta;
    s.pivot = Vec2(Num(m, "pivot", 0, 0.5f), Num(m, "pivot", 1, 0.5f));
    s.border = Vec4(Num(m, "border", 0, 0), Num(m, "border", 1, 0), Num(m, "border", 2, 0), Num(m, "border", 3, 0));
    return s;
  }
  if (at && at->entry->kind != AssetKind::Sprite) {
    Log::Errorf("{}: \"{}\" is a {}, not a sprite", at->path, name, EnumName(at->entry->kind));
    return {};
  }
  auto asset = AssetCast<SpriteAsset>(Load(name));
  return asset ? asset->sprite() : Sprite{};
}

Own<Texture> Assets::LoadTexture(std::string_view name) {
  Own<Object> asset = Load(name);
  if (auto t = AssetCast<Texture>(asset)) return t;
  // For a sprite this is the whole atlas picture, not the piece cut from it.
  if (auto s = AssetCast<SpriteAsset>(asset)) return s->sprite().texture;
  if (asset) Log::Errorf("\"{}\" is not a picture", name);
  return {};
}

Own<Object> Assets::LoadResource(std::string_view path) {
  auto at = LocateResource(path);
  if (!at) {
    Log::Errorf("no built-in resource \"{}\" under {}", path, (fs::path(root_) / kResourceFolder).string());
    return {};
  }
  std::string error;
  Own<Object> asset = LoadLocated(*at, &error);
  if (!asset) Log::Error(error);
  return asset;
}

Own<Object> FindAssetForField(const std::string& name, const std::type_info& type) {
  if (!Engine::TryGet()) return {};
  Assets& assets = Assets::Get();
  if (type == typeid(Sprite) || type == typeid(SpriteAsset)) {
    auto kind = assets.KindOf(name);
    // Another kind is loaded as it is, so the caller gets an object of the wrong kind rather than
    // null and can tell the two apart.
    if (kind != AssetKind::Sprite && kind != AssetKind::Texture)
      return assets.Contains(name) ? assets.Load(name) : nullptr;
    Sprite s = assets.LoadSprite(name);
    // Wrapped afresh on each call, so this object is not the one in the cache.
    return s ? Own<Object>(SpriteAsset::Create(std::move(s))) : Own<Object>();
  }
  // Checked first because Load would log a missing name; here null alone says it.
  if (!assets.Contains(name)) return {};
  return assets.Load(name);
}

}  // namespace Kivra
