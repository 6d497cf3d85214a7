// Loads off the main thread: requests, the jobs the workers run, their
// completion each frame, and pictures decoded ahead of need.
#include <chrono>
#include <filesystem>
#include <thread>

#include <fmt/format.h>

#include "Engine/Assets/Assets.Internal.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Core/Log.h"
#include "Engine/Engine.h"

namespace fs = std::filesystem;

namespace Kivra {

using namespace assets_detail;

// ---- requests -------------------------------------------------------------

void AssetRequest::OnDone(std::function<void(AssetRequest&)> callback) {
  if (!callback) return;
  if (done_) {
    callback(*this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AssetRequest::Finish(Own<Object> asset, std::string error) {
  // A callback may drop the last other reference to this request; this one keeps it alive until
  // the loop ends.
  Own<Object> keep(this);
  asset_ = std::move(asset);
  // Exactly one side is filled: an asset clears the error, and a null asset without a message
  // becomes "load failed".
  error_ = asset_ ? std::string() : (error.empty() ? std::string("load failed") : std::move(error));
  done_ = true;
  signal_->Fire();
  // Taken out of the member first, since a callback may call OnDone again. done_ is already set,
  // so that new callback runs at once and the list being walked does not change.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& c : callbacks) {
    try {
      c(*this);
    } catch (...) {
      Log::CurrentException("asset request:");
    }
  }
}

// ---- jobs -----------------------------------------------------------------

Own<AssetRequest> Assets::StartJob(std::function<void(Job&)> work,
                                   std::function<Own<Object>(Job&, std::string*)> finish) {
  return PostJob(std::move(work), std::move(finish))->request;
}

std::shared_ptr<Assets::Job> Assets::PostJob(std::function<void(Job&)> work,
                                             std::function<Own<Object>(Job&, std::string*)> finish, bool prefetch) {
  auto job = std::make_shared<Job>();
  job->quiet = prefetch;
  job->request = Own<AssetRequest>(new AssetRequest());
  // Pump finishes a job only in a later frame than this one: posted in frame 10, it completes in
  // frame 11 at the earliest, however fast the worker was.
  job->startFrame = Clock::Current().frameCount();
  job->work = std::move(work);
  job->finish = std::move(finish);
  pending_.push_back(job);
  // Posted last, once its fields are set, because a worker may start on it immediately. A job
  // without work is ready from the start and does everything in finish on the main thread.
  if (job->work)
    workers_->Post(job);
  else
    job->ready.store(true);
  if (!Engine::TryGet()) Log::Error("an asynchronous load needs a running engine; it will not complete");
  return job;
}

Own<AssetRequest> Assets::Start(std::optional<Located> at, std::string missing) {
  if (!at) {
    return StartJob({}, [missing](Job&, std::string* error) -> Own<Object> {
      *error = missing;
      return {};
    });
  }
  std::function<void(Job&)> work;
  // A picture prefetched is taken when the load completes.
  if (Located data = DataOf(*at); NeedsData(*at) && !decoding_.count(DataKey(data)) && !decoded_.count(DataKey(data)))
    work = [data, prepare = PreparesPictures(), samples = AudioDevice::TakesSamples()](Job& job) {
      job.raw = Fetch(data, prepare, samples);
    };
  // The lambda captures a copy, whose share of the index keeps the entry valid until the job
  // finishes.
  const Located& target = *at;
  return StartJob(std::move(work), [this, target](Job& job, std::string* error) -> Own<Object> {
    // Whatever loaded meanwhile is used as it is.
    if (job.raw.bytes.empty() && job.raw.pixels.pixels.empty() && !job.raw.tree && !job.raw.sound &&
        job.raw.error.empty())
      return LoadLocated(target, error);
    // Make looks in the cache again, so an object made by another load while the worker was busy
    // wins over this data.
    return Make(target, std::move(job.raw), error);
  });
}

Own<AssetRequest> Assets::LoadAsync(std::string_view name) {
  return Start(Locate(name), fmt::format("no asset \"{}\" under {}", name, (fs::path(root_) / kBundleFolder).string()));
}

Own<AssetRequest> Assets::LoadResourceAsync(std::string_view path) {
  return Start(LocateResource(path),
               fmt::format("no built-in resource \"{}\" under {}", path, (fs::path(root_) / kResourceFolder).string()));
}

void Assets::WaitForWorkers(double seconds) {
  // One deadline for all jobs together, not for each. This only waits for the workers' part; Pump
  // still has to finish the jobs.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (const auto& job : pending_)
    while (!job->ready.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void Assets::Pump(bool prefetchesOnly) {
  const int64_t frame = Clock::Current().frameCount();
  if (!prefetchesOnly)
    std::erase_if(decoded_, [frame](const auto& d) { return frame - d.second.frame > kPrefetchKeepFrames; });
  if (pending_.empty()) return;
  // Completions may start new loads; those wait for the next frame.
  auto due = std::move(pending_);
  // A moved-from vector has no promised content, and the finishes below may post into it.
  pending_.clear();
  std::vector<std::shared_ptr<Job>> later;
  for (auto& job : due) {
    // A job waits for one of three reasons: it was posted this frame, this pass takes prefetches
    // only and it is not one, or its work is not done. The acquire makes what the worker wrote to
    // raw visible here.
    if (frame <= job->startFrame || (prefetchesOnly && !job->quiet) || !job->ready.load(std::memory_order_acquire)) {
      later.push_back(std::move(job));
      continue;
    }
    std::string error;
    Own<Object> asset;
    try {
      asset = job->finish(*job, &error);
    } catch (...) {
      Log::CurrentException("asset load:");
      error = "load failed";
    }
    if (!asset && !job->quiet) Log::Error(error);
    job->request->Finish(std::move(asset), std::move(error));
  }
  // Jobs left over go ahead of those posted during the loop, so posting order is kept.
  for (auto& j : pending_) later.push_back(std::move(j));
  pending_ = std::move(later);
}

// ---- ahead of need ---------------------------------------------------------

Assets::Raw Assets::Take(const Located& data) {
  if (!ReadsAhead(*data.entry)) return Fetch(data, false);
  const std::string key = DataKey(data);
  if (auto it = decoded_.find(key); it != decoded_.end()) {
    // Decoded data serves one load: it moves out, and the object made from it is found through the
    // cache afterwards.
    Raw raw = std::move(it->second.raw);
    decoded_.erase(it);
    return raw;
  }
  auto it = decoding_.find(key);
  if (it == decoding_.end()) return Fetch(data, PreparesPictures());
  std::shared_ptr<Job> job = std::move(it->second);
  decoding_.erase(it);
  // Tells Keep to leave this job's data alone. If the main thread claims the job below, the worker
  // that pops it skips the work and just marks it ready, so Pump can still finish its request.
  job->taken = true;
  // Still queued: decode it here rather than wait behind other work.
  if (!job->claimed.exchange(true)) return Fetch(data, PreparesPictures());
  while (!job->ready.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(50));
  return std::move(job->raw);
}

void Assets::Prefetch(std::string_view name) {
  if (auto at = Locate(name)) PrefetchLocated(*at);
}

void Assets::PrefetchLocated(const Located& at, bool pictures) {
  if (at.entry->kind != AssetKind::Template) {
    PrefetchData(DataOf(at));
    return;
  }
  const std::string key = at.loose ? "resources/" + AssetKey(at.entry->name) : AssetKey(at.entry->name);
  if (auto it = templateNames_.find(key); it != templateNames_.end()) {
    // Found before (or being found now, when still empty).
    PrefetchData(at);
    PrefetchNamed(it->second, pictures);
    return;
  }
  // The empty entry marks the search as under way, so a second call before the worker is done does
  // not post it again.
  templateNames_[key];
  // Read and parsed on a worker, the template itself is kept for its load.
  std::shared_ptr<Job> job = PostJob(
      [at](Job& job) {
        job.raw = Fetch(at, false);
        if (!job.raw.tree) return;
        std::unordered_set<std::string> strings, includes;
        CollectStrings(*job.raw.tree, strings, includes);
        job.names.assign(strings.begin(), strings.end());
        // The set's order is arbitrary; sorting gives the same prefetch order on each run.
        std::sort(job.names.begin(), job.names.end());
        job.includes.assign(includes.begin(), includes.end());
      },
      [this, key, at, pictures](Job& job, std::string*) -> Own<Object> {
        std::vector<Named>& named = templateNames_[key];
        // Done on the main thread, since Locate and the prefetch maps have no lock.
        for (const std::string& n : job.names) {
          auto found = Locate(n);
          if (!found) continue;
          const AssetKind k = found->entry->kind;
          Located data = k == AssetKind::Template ? *found : DataOf(*found);
          const bool included =
              k == AssetKind::Template && std::find(job.includes.begin(), job.includes.end(), n) != job.includes.end();
          // Compared by entry, not by name: two sprites of one atlas both resolve to its picture,
          // which is listed once.
          if (ReadsAhead(*data.entry) && data.entry->kind != AssetKind::Audio &&
              std::none_of(named.begin(), named.end(), [&](const Named& l) { return l.at.entry == data.entry; }))
            named.push_back({data, included});
        }
        PrefetchNamed(named, pictures);
        Keep(DataKey(at), job);
        return {};
      },
      true);
  // Registered so that a load can take over the tree. When the template is alive or its tree is at
  // hand, the job still finds the names, but Keep drops what it parsed.
  if (NeedsData(at) && !decoded_.count(DataKey(at)) && !decoding_.count(DataKey(at))) decoding_[DataKey(at)] = job;
}

void Assets::PrefetchNamed(const std::vector<Named>& named, bool pictures) {
  // The pictures and animation documents of a screen's own fields, and the
  // templates it names with their animation documents, but not their
  // pictures (those may never be made) nor the templates they name; what it
  // includes is made with it, so as its own.
  for (const Named& n : named) {
    const Located& l = n.at;
    if (l.entry->kind == AssetKind::Template) {
      if (pictures) PrefetchLocated(l, n.included);
    } else if (pictures || !IsPicture(l.entry->kind)) {
      PrefetchData(l);
    }
  }
}

void Assets::PrefetchData(const Located& data) {
  if (!ReadsAhead(*data.entry) || !NeedsData(data)) return;
  const std::string key = DataKey(data);
  if (decoded_.count(key) || decoding_.count(key)) return;
  std::shared_ptr<Job> job = PostJob([data, prepare = PreparesPictures(), samples = AudioDevice::TakesSamples()](
                                         Job& job) { job.raw = Fetch(data, prepare, samples); },
                                     [this, key](Job& job, std::string*) -> Own<Object> {
                                       Keep(key, job);
                                       return {};
                                     },
                                     true);
  decoding_[key] = std::move(job);
}

void Assets::Keep(const std::string& key, Job& job) {
  if (job.taken) return;
  auto it = decoding_.find(key);
  // The key may have been dropped by SetRoot or belong to a newer job; only the registered job may
  // store its data.
  if (it == decoding_.end() || it->second.get() != &job) return;
  decoding_.erase(it);
  // A damaged file is reported by the load that needs it.
  if (job.raw.error.empty()) decoded_[key] = Decoded{std::move(job.raw), Clock::Current().frameCount()};
}

}  // namespace Kivra
