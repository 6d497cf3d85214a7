#pragma once
// How the layers above reach a host service: `Service<I>::Get()` answers the
// running engine's instance, made on first use by the platform's factory (the
// desktop's lives under Host/Desktop), or the one a test installed. The Engine
// owns it and tears it down with the other singletons.
#include <memory>
#include <stdexcept>

#include "Engine/Engine.h"

namespace Host {

// Each service interface declares `static std::shared_ptr<I> MakePlatform();`
// and the platform folder defines it.
template <class I>
class Service {
 public:
  static I& Get() {
    Kivra::Engine* e = Kivra::Engine::TryGet();
    const uint64_t gen = e ? e->generation() : 0;
    if (s_cached && s_generation == gen) return *s_cached;
    Holder* h = e ? e->FindSingleton<Holder>() : &Orphan();
    if (!h || !h->instance) {
      auto made = I::MakePlatform();
      if (!made) throw std::logic_error("no platform implementation of a host service");
      h = Keep(std::move(made));
    }
    s_cached = h->instance.get();
    s_generation = gen;
    return *s_cached;
  }
  // In place of the platform's own, for this engine (tests, scripted services).
  static I& Install(std::shared_ptr<I> instance) {
    Holder* h = Keep(std::move(instance));
    Kivra::Engine* e = Kivra::Engine::TryGet();
    s_cached = h->instance.get();
    s_generation = e ? e->generation() : 0;
    return *s_cached;
  }

 private:
  struct Holder {
    std::shared_ptr<I> instance;
  };
  static Holder* Keep(std::shared_ptr<I> instance) {
    if (Kivra::Engine* e = Kivra::Engine::TryGet()) {
      e->DropSingleton(typeid(Holder));
      auto h = std::make_shared<Holder>();
      h->instance = std::move(instance);
      return e->AdoptSingleton(std::move(h));
    }
    Orphan().instance = std::move(instance);
    return &Orphan();
  }
  // Without an engine (tools), the service lives for the process.
  static Holder& Orphan() {
    static Holder h;
    return h;
  }
  static inline I* s_cached = nullptr;
  static inline uint64_t s_generation = ~0ull;
};

}  // namespace Host
