// What the asset database's files share: the work a worker does, and the
// names of the folders under the data root.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Engine/Assets/Assets.h"
#include "Engine/Assets/BundleFile.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Value.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/Texture.h"

namespace Kivra {

namespace assets_detail {
inline constexpr std::string_view kBundleFolder = "export_bundles";
inline constexpr std::string_view kResourceFolder = "Resources";
// Prefetched pixels nobody took in this many frames are let go.
inline constexpr int64_t kPrefetchKeepFrames = 300;

inline bool IsPicture(AssetKind k) { return k == AssetKind::Texture || k == AssetKind::Atlas; }
// Music keeps its bytes and is decoded while it plays.
inline bool IsMusic(const BundleEntry& e) {
  const Value* kind = e.meta.Find("kind");
  return e.kind == AssetKind::Audio && kind && kind->IsString() && kind->AsString() == "music";
}
// What a worker can make ready ahead: pictures decoded, templates and
// animation documents parsed, sounds read and their headers too (an effect's
// samples when the sound device takes them).
inline bool ReadsAhead(const BundleEntry& e) {
  return IsPicture(e.kind) || e.kind == AssetKind::Template || e.kind == AssetKind::Clip || e.kind == AssetKind::Audio;
}
// Every string a template's tree holds: the candidates for asset names; and
// of them, those it includes.
void CollectStrings(const Value& v, std::unordered_set<std::string>& out, std::unordered_set<std::string>& includes);
}  // namespace assets_detail

// What a worker reads and decodes; the main thread makes the Object.
struct Assets::Raw {
  std::string bytes;
  Image pixels;
  Texture::Prepared prepared;  // when the device takes pictures prepared
  std::optional<Value> tree;   // a template's or an animation document's, parsed
  std::optional<AudioClip::Decoded> sound;
  std::string error;
};

struct Assets::Job {
  Own<AssetRequest> request;
  int64_t startFrame = 0;
  std::atomic<bool> ready{false};
  // Whoever sets it first, a worker or the main thread, does the work.
  std::atomic<bool> claimed{false};
  // A prefetch: nobody waits on its request, and it fails without a word.
  bool quiet = false;
  // A prefetched picture the main thread took over (main thread only).
  bool taken = false;
  std::function<void(Job&)> work;
  std::function<Own<Object>(Job&, std::string*)> finish;
  // Filled by the work.
  Raw raw;
  std::shared_ptr<BundleIndex> index;
  std::vector<std::string> names;     // a prefetched template's strings
  std::vector<std::string> includes;  // of them, the templates it includes
};

struct Assets::Decoded {
  Raw raw;
  int64_t frame = 0;
};

struct Assets::Workers {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::shared_ptr<Job>> queue;
  // Prefetches wait while any load asked for now is queued.
  std::deque<std::shared_ptr<Job>> ahead;
  std::vector<std::thread> threads;
  bool stop = false;

  explicit Workers(unsigned count) {
    for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Run(); });
  }
  ~Workers() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (auto& t : threads) t.join();
  }
  void Post(std::shared_ptr<Job> job) {
    {
      std::lock_guard lock(mutex);
      (job->quiet ? ahead : queue).push_back(std::move(job));
    }
    wake.notify_one();
  }
  void Run() {
    for (;;) {
      std::shared_ptr<Job> job;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return stop || !queue.empty() || !ahead.empty(); });
        if (stop) {
          Image::EndDecodingThread();
          return;
        }
        auto& from = queue.empty() ? ahead : queue;
        job = std::move(from.front());
        from.pop_front();
      }
      if (job->claimed.exchange(true)) {
        job->ready.store(true, std::memory_order_release);
        continue;
      }
      try {
        job->work(*job);
      } catch (const std::exception& e) {
        job->raw.error = e.what();
      } catch (...) {
        job->raw.error = "load failed";
      }
      job->ready.store(true, std::memory_order_release);
    }
  }
};

}  // namespace Kivra
