#pragma once
// One instance of a desktop service per running engine, made on first use and
// torn down with the engine's other singletons, so a test can stop the app and
// start it again in one process. Without an engine (tools), one per process.
#include <memory>
#include <string>

#include "Engine/Engine.h"

namespace Host::Desktop {

template <class T>
struct EngineHolder {
  std::shared_ptr<T> instance;
};

template <class T, class Make>
const std::shared_ptr<T>& EngineOwned(Make make) {
  if (Kivra::Engine* e = Kivra::Engine::TryGet()) {
    if (auto* held = e->FindSingleton<EngineHolder<T>>()) return held->instance;
    auto held = std::make_shared<EngineHolder<T>>();
    held->instance = make();
    return e->AdoptSingleton(std::move(held))->instance;
  }
  static std::shared_ptr<T> orphan = make();
  return orphan;
}

// The user's data folder, made when missing: $XDG_DATA_HOME/tercet, else
// ~/.local/share/tercet.
std::string DataFolder();

}  // namespace Host::Desktop
