#pragma once
// The asset database: built-in resources by path and bundles by file, over one
// flat, case-insensitive name space (docs/assets.md).
//
//   auto config = Resources::Load<TextAsset>("Config/AppConfig");
//   Sprite icon = Assets::Get().LoadSprite("btn_green");
//   auto request = Assets::Get().LoadAsync("bg_forest");
//   co_await WaitFor(request->signal());
//
// Loads by name are served from any bundle under assets/export_bundles; what
// is loaded is cached weakly, so a name gives the same object while anyone
// holds it. An asynchronous load reads and decodes on a worker thread and
// completes at the earliest in the routines phase of the next frame; a
// bundle whose index the scan read, unchanged since, opens at once. Failures
// are logged with the file they concern and answered with null; none throws.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "Engine/Assets/Asset.h"
#include "Engine/Assets/BundleFile.h"
#include "Engine/Async/Scheduler.h"
#include "Engine/Render/Sprite.h"

namespace Kivra {

class AssetRequest final : public Object {
 public:
  bool isDone() const { return done_; }
  bool ok() const { return done_ && asset_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // A sprite's name gives a SpriteAsset.
  const Own<Object>& asset() const { return asset_; }
  template <class T>
  Own<T> As() const {
    return AssetCast<T>(asset_);
  }
  // Why it failed, naming the file; empty on success.
  const std::string& error() const { return error_; }
  // Fired when done: `co_await WaitFor(request->signal())`.
  const std::shared_ptr<Signal>& signal() const { return signal_; }
  // Runs when done, in the routines phase; at once when it is already done.
  void OnDone(std::function<void(AssetRequest&)> callback);

 private:
  friend class Assets;
  friend class AssetBundle;
  AssetRequest() = default;
  void Finish(Own<Object> asset, std::string error);

  bool done_ = false;
  Own<Object> asset_;
  std::string error_;
  std::shared_ptr<Signal> signal_ = std::make_shared<Signal>();
  std::vector<std::function<void(AssetRequest&)>> callbacks_;
};

class AssetBundle final : public Asset {
 public:
  // Reads the index only; null with the error (naming the file) when the file
  // is missing or damaged.
  static Own<AssetBundle> LoadFromFile(const std::string& path, std::string* error = nullptr);
  static Own<AssetRequest> LoadFromFileAsync(const std::string& path);

  AssetKind kind() const override { return AssetKind::Bundle; }
  const std::string& path() const { return path_; }
  const std::vector<std::string>& dependencies() const { return index_->dependencies; }
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const { return !unloaded_ && index_->Find(name); }
  Own<Object> LoadAsset(std::string_view name);
  template <class T>
  Own<T> LoadAsset(std::string_view name) {
    return AssetCast<T>(LoadAsset(name));
  }
  Own<AssetRequest> LoadAssetAsync(std::string_view name);
  // Closes the bundle. What it loaded lives on while someone owns it, so the
  // flag only says whether its own cache goes too (it always does here).
  void Unload(bool unloadAllLoadedObjects);
  bool isLoaded() const { return !unloaded_; }

 private:
  AssetBundle() = default;
  std::shared_ptr<const BundleIndex> index_;
  std::string path_;
  bool unloaded_ = false;
};

class Assets {
 public:
  // The running engine's, made on first use with the default root.
  static Assets& Get();
  // The folder beside the executable: <exe dir>/assets.
  static std::string DefaultRoot();

  explicit Assets(std::string root);
  ~Assets();
  Assets(const Assets&) = delete;
  Assets& operator=(const Assets&) = delete;

  const std::string& root() const { return root_; }
  // Forgets the catalogue and scans the new root when next asked.
  void SetRoot(std::string root);
  // Where a bundle of this name lies.
  std::string BundlePath(std::string_view bundleName) const;

  // The flat name space (bundles). A sprite's name gives a SpriteAsset.
  bool Contains(std::string_view name);
  std::optional<AssetKind> KindOf(std::string_view name);
  Own<Object> Load(std::string_view name);
  template <class T>
  Own<T> Load(std::string_view name) {
    return AssetCast<T>(Load(name));
  }
  Own<AssetRequest> LoadAsync(std::string_view name);
  std::vector<std::string> Names();
  // A sprite of an atlas, or a standalone texture as a whole sprite with the
  // slicing and pivot it was baked with; empty (and logged) when none.
  Sprite LoadSprite(std::string_view name);
  Own<Texture> LoadTexture(std::string_view name);

  // Built-in resources, by path under assets/Resources ("Config/AppConfig").
  bool ResourceExists(std::string_view path);
  Own<Object> LoadResource(std::string_view path);
  Own<AssetRequest> LoadResourceAsync(std::string_view path);

  // Decodes on the workers, ahead of need, what loading `name` will ask for:
  // a picture or a sound effect itself, or every picture and animation
  // document a template's fields name; the template and those it names are
  // read and parsed there too. A later load of one takes what was made
  // ready, waiting for it if it is still under way, rather than doing it
  // again; what nobody takes within a few seconds is let go. Unknown names
  // and other kinds are ignored.
  void Prefetch(std::string_view name);

  // Requests not yet completed.
  size_t pendingCount() const { return pending_.size(); }
  // Blocks until the workers have read every pending request, for at most
  // `seconds`; they still complete in a later frame. For tests and tools that
  // run frames faster than a disk reads, so game time cannot outrun loading.
  void WaitForWorkers(double seconds);

 private:
  friend class AssetBundle;
  struct Located {
    std::shared_ptr<const BundleIndex> index;
    std::string path;
    const BundleEntry* entry = nullptr;
    bool loose = false;  // a built-in resource: a whole file, `path`
  };
  struct Raw;
  struct Job;

  void Scan();
  // The index of a bundle file as the scan read it, while the file has the
  // size and time it had then; null otherwise (read it again).
  std::shared_ptr<const BundleIndex> ScannedIndex(const std::string& path);
  std::optional<Located> Locate(std::string_view name);
  std::optional<Located> LocateResource(std::string_view path);
  // The entry that holds a located asset's bytes (an atlas's page for its
  // sprites, and for an atlas drawn on another's page).
  Located DataOf(const Located& at);
  // A sprite's atlas; an atlas's page: the atlas whose picture it is drawn on.
  static Located AtlasOf(const Located& sprite);
  static Located PageOf(const Located& atlas);
  // Read and decoded; a picture prepared for the device when `prepare`, a
  // sound effect's samples when `samples` (else its header alone).
  static Raw Fetch(const Located& data, bool prepare, bool samples = false);
  // Whether the drawing device takes pictures prepared ahead (a window's
  // does; a headless run's draws none).
  static bool PreparesPictures();
  // Fetch, for the main thread: what was or is being prefetched is taken
  // from there.
  Raw Take(const Located& data);
  // What a template's fields name; an included template is made with it.
  struct Named {
    Located at;
    bool included = false;
  };
  // `pictures` false: a template named by another, whose pictures wait.
  void PrefetchLocated(const Located& at, bool pictures = true);
  void PrefetchNamed(const std::vector<Named>& named, bool pictures);
  // Read ahead (ReadsAhead), unless alive or under way already.
  void PrefetchData(const Located& data);
  // A prefetch done: its data waits to be taken, unless taken already.
  void Keep(const std::string& key, Job& job);
  static std::string DataKey(const Located& data);
  Own<Object> Make(const Located& at, Raw raw, std::string* error);
  static std::string TextureKey(const Located& atlas);
  Own<Texture> AtlasTexture(const Located& atlas, Raw& raw);
  bool NeedsData(const Located& at) const;
  Own<Object> LoadLocated(const Located& at, std::string* error);
  Own<AssetRequest> Start(std::optional<Located> at, std::string missing);
  Own<AssetRequest> StartJob(std::function<void(Job&)> work, std::function<Own<Object>(Job&, std::string*)> finish);
  std::shared_ptr<Job> PostJob(std::function<void(Job&)> work, std::function<Own<Object>(Job&, std::string*)> finish,
                               bool prefetch = false);
  Own<Object> Cached(const std::string& key) const;
  void Cache(const std::string& key, const Own<Object>& asset);
  // Completes what is due; `prefetchesOnly`: the reads ahead alone, which
  // nobody awaits.
  void Pump(bool prefetchesOnly);

  std::string root_;
  bool scanned_ = false;
  std::unordered_map<std::string, Located> catalogue_;
  std::unordered_map<std::string, Located> resources_;
  struct Scanned {
    std::shared_ptr<const BundleIndex> index;
    int64_t time = 0;
  };
  std::unordered_map<std::string, Scanned> scannedBundles_;  // by normal path
  std::unordered_map<std::string, Ref<Object>> cache_;
  std::vector<std::shared_ptr<Job>> pending_;
  // Prefetched data by DataKey: under way, and done but not yet taken.
  std::unordered_map<std::string, std::shared_ptr<Job>> decoding_;
  struct Decoded;
  std::unordered_map<std::string, Decoded> decoded_;
  // What each prefetched template names, found once (empty while being found).
  std::unordered_map<std::string, std::vector<Named>> templateNames_;
  struct Workers;
  std::unique_ptr<Workers> workers_;
  int hook_ = 0, aheadHook_ = 0;
};

namespace Resources {
inline Own<Object> Load(std::string_view path) { return Assets::Get().LoadResource(path); }
template <class T>
Own<T> Load(std::string_view path) {
  return AssetCast<T>(Assets::Get().LoadResource(path));
}
inline Own<AssetRequest> LoadAsync(std::string_view path) { return Assets::Get().LoadResourceAsync(path); }
}  // namespace Resources

// Templates' default way to find the assets their fields name: through the
// engine's assets; a field that holds a sprite (Sprite or SpriteAsset) gets a
// SpriteAsset, standalone textures included.
Own<Object> FindAssetForField(const std::string& name, const std::type_info& type);

}  // namespace Kivra
