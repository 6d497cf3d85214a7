#pragma once
// Plain singletons: `T::S()` makes the instance on first use and calls its
// OnSingletonInit once. The instance is stored before the hook runs, so a read
// of S() from inside the hook gets the same instance. The running Engine owns
// it; without an engine (tools) it lives for the process.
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
    if (s_instance && s_generation == CurrentGeneration()) return *s_instance;
    std::lock_guard lock(Mutex());
    if (!s_instance || s_generation != CurrentGeneration()) Create();
    return *s_instance;
  }
  // A fresh instance in place of the current one.
  static T& ResetInstance() {
    Create();
    return *s_instance;
  }

 private:
  static uint64_t CurrentGeneration() {
    Kivra::Engine* e = Kivra::Engine::TryGet();
    return e ? e->generation() : 0;
  }
  static std::recursive_mutex& Mutex() {
    static std::recursive_mutex m;
    return m;
  }
  static void Create() {
    T* instance = new T();
    auto owner = detail::Adopt(instance);
    if (Kivra::Engine* e = Kivra::Engine::TryGet()) {
      e->DropSingleton(typeid(T));
      e->AdoptSingleton(owner);
      Orphan().reset();
    } else {
      Orphan() = owner;
    }
    s_instance = instance;
    s_generation = CurrentGeneration();
    static_cast<ISingleton*>(instance)->OnSingletonInit();
  }
  static std::shared_ptr<T>& Orphan() {
    static std::shared_ptr<T> o;
    return o;
  }
  static inline T* s_instance = nullptr;
  static inline uint64_t s_generation = 0;
};

}  // namespace ZorvFramework
