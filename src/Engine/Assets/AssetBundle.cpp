// A bundle file opened on its own, outside the asset database.
#include <string>

#include "Engine/Assets/Assets.Internal.h"
#include "Engine/Core/Log.h"

namespace Kivra {

// Reads the index alone; an asset's bytes are read from path_ when it is loaded. A failure gives
// null, and its reason goes to error when the caller passed one, otherwise to the log.
Own<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::string* error) {
  auto index = std::make_shared<BundleIndex>();
  std::string why;
  if (!ReadBundleIndex(path, *index, &why)) {
    if (error)
      *error = why;
    else
      Log::Error(why);
    return {};
  }
  Own<AssetBundle> b(new AssetBundle());
  b->SetName(index->name);
  b->path_ = path;
  b->index_ = std::move(index);
  return b;
}

Own<AssetRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  Assets& assets = Assets::Get();
  // Unchanged since the scan read its index: nothing to read, so it is
  // answered now rather than a frame later, and a screen's bundles open
  // within the frame that asks for them.
  if (auto scanned = assets.ScannedIndex(path)) {
    Own<AssetBundle> b(new AssetBundle());
    b->SetName(scanned->name);
    b->path_ = path;
    // The bundle shares the scan's own index, so its entries are the very ones the catalogue
    // points at.
    b->index_ = std::move(scanned);
    Own<AssetRequest> request(new AssetRequest());
    // Finished before anyone can register a callback; OnDone then runs a callback on the spot.
    request->Finish(std::move(b), {});
    return request;
  }
  return assets.StartJob(
      [path](Assets::Job& job) {
        job.index = std::make_shared<BundleIndex>();
        if (!ReadBundleIndex(path, *job.index, &job.raw.error)) job.index.reset();
      },
      [path](Assets::Job& job, std::string* error) -> Own<Object> {
        // A missing index is how the worker reports a failure; the reason travels in raw.error.
        if (!job.index) {
          *error = job.raw.error;
          return {};
        }
        Own<AssetBundle> b(new AssetBundle());
        b->SetName(job.index->name);
        b->path_ = path;
        b->index_ = std::move(job.index);
        return b;
      });
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (unloaded_) return names;
  for (auto& e : index_->entries) names.push_back(e.name);
  return names;
}

Own<Object> AssetBundle::LoadAsset(std::string_view name) {
  const BundleEntry* e = unloaded_ ? nullptr : index_->Find(name);
  if (!e) {
    Log::Errorf("{}: no asset \"{}\" in this bundle", path_, name);
    return {};
  }
  std::string error;
  // Located carries a share of the index, which keeps the entry alive for as long as the load
  // needs it.
  Own<Object> asset = Assets::Get().LoadLocated(Assets::Located{index_, path_, e, false}, &error);
  if (!asset) Log::Error(error);
  return asset;
}

Own<AssetRequest> AssetBundle::LoadAssetAsync(std::string_view name) {
  Assets& assets = Assets::Get();
  const BundleEntry* e = unloaded_ ? nullptr : index_->Find(name);
  std::optional<Assets::Located> at;
  // Left empty for a missing name, so Start answers with a request that fails later with the
  // message.
  if (e) at = Assets::Located{index_, path_, e, false};
  return assets.Start(at, fmt::format("{}: no asset \"{}\" in this bundle", path_, name));
}

// Only refuses new loads and empties the name list; assets already handed out and loads under way
// are untouched.
void AssetBundle::Unload(bool) { unloaded_ = true; }

}  // namespace Kivra
