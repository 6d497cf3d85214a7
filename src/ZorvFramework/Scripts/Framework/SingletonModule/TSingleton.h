#pragma once
// Plain singletons: `T::S()` makes the instance on first use and calls its
// OnSingletonInit once. The instance is stored before the hook runs, so a read
// of S() from inside the hook gets the same instance. The running Engine owns
// it; without an engine (tools) it lives for the process.
#include <atomic>
#include <memory>
#include <mutex>

#include "Engine/Core/Object.h"
#include "Engine/Engine.h"

namespace ZorvFramework {

class ISingleton {
 public:
  virtual void OnSingletonInit() {}

 protected:
  ~ISingleton() = default;
};

namespace detail {
// Keeps an Object-derived singleton by its reference count.
template <class T>
std::shared_ptr<T> Adopt(T* p) {
  if constexpr (std::is_base_of_v<Kivra::Object, T>) {
    p->AddRef();
    return std::shared_ptr<T>(p, [](T* o) {
      o->DestroyImmediate();
      o->Release();
    });
  } else {
    return std::shared_ptr<T>(p);
  }
}
}  // namespace detail

template <class T>
class TSingleton : public Kivra::Object, public ISingleton {
 public:
  static T& S() {
    if (T* t = Current()) return *t;
    std::lock_guard lock(Mutex());
    if (T* t = Current()) return *t;
    return Create();
  }
  // A fresh instance in place of the current one.
  static T& ResetInstance() { return Create(); }

 private:
  static uint64_t CurrentGeneration() {
    Kivra::Engine* e = Kivra::Engine::TryGet();
    return e ? e->generation() : 0;
  }
  static std::recursive_mutex& Mutex() {
    static std::recursive_mutex m;
    return m;
  }
  // The instance of the running engine, read without the lock while another
  // thread may be creating it: the generation is stored last and read first,
  // so a current generation always comes with its own instance.
  static T* Current() {
    if (s_generation.load(std::memory_order_acquire) != CurrentGeneration()) return nullptr;
    return s_instance.load(std::memory_order_acquire);
  }
  static T& Create() {
    T* instance = new T();
    auto owner = detail::Adopt(instance);
    if (Kivra::Engine* e = Kivra::Engine::TryGet()) {
      e->DropSingleton(typeid(T));
      e->AdoptSingleton(owner);
      Orphan().reset();
    } else {
      Orphan() = owner;
    }
    s_instance.store(instance, std::memory_order_release);
    s_generation.store(CurrentGeneration(), std::memory_order_release);
    static_cast<ISingleton*>(instance)->OnSingletonInit();
    return *instance;
  }
  static std::shared_ptr<T>& Orphan() {
    static std::shared_ptr<T> o;
    return o;
  }
  static inline std::atomic<T*> s_instance = nullptr;
  static inline std::atomic<uint64_t> s_generation = 0;
};

}  // namespace ZorvFramework
