#pragma once
// How panels and pages load their templates and resources: a named group of
// assets that one owner loads together and releases together. Names with the
// prefix "Resources/" are built-in resources; any other name is an asset.
//
// TODO(ResLoader): the framework's ResLoader replaces this once it lands;
// the calls here are the subset of its API that the UI module uses.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Core/Object.h"

namespace ZorvFramework {

class UIResLoader final : public Kivra::Object {
 public:
  using Listener = std::function<void(bool ok, const Kivra::Own<Kivra::Object>& asset)>;

  static Kivra::Own<UIResLoader> Allocate(std::string loaderName);

  // Queues a name; the listener runs when it has loaded or failed.
  bool Add2Load(std::string_view name, Listener listener = {});
  // Starts every queued load; `done` runs once all have finished, in a later
  // frame (at once when nothing is queued).
  void LoadAsync(std::function<void()> done = {});
  // Loads the queue now.
  void LoadSync();
  // Queues and loads one name now; null when it fails.
  Kivra::Own<Kivra::Object> LoadSync(std::string_view name);
  // Drops one held asset.
  void ReleaseRes(std::string_view name);
  // Drops everything and forgets loads in flight: their listeners never run.
  void Recycle2Cache();

  const std::string& loaderName() const { return m_LoaderName; }
  bool IsAllResLoadSuccess() const;

 private:
  struct Entry {
    std::string name;
    Kivra::Own<Kivra::Object> asset;
    std::vector<Listener> listeners;
    bool started = false;
    bool done = false;
    bool ok = false;
  };
  Entry* Find(std::string_view name);
  static Kivra::Own<Kivra::Object> LoadNow(std::string_view name);
  void Finish(size_t index, bool ok, Kivra::Own<Kivra::Object> asset);
  void CheckAllDone();

  std::string m_LoaderName;
  std::vector<Entry> m_Res;
  std::function<void()> m_Listener;
  uint32_t m_Epoch = 0;  // a recycled loader ignores what it started before
};

}  // namespace ZorvFramework
