#pragma once
// Component singletons: `T::S()` finds the live component, or makes one on the
// node path the class names in `static constexpr const char* kSingletonPath`
// (e.g. "[Tools]/Timer"; nodes are built as needed and kept across scene
// loads), then calls OnSingletonInit. Once the application quits, a missing
// instance is no longer made and S() answers null.
#include <string>
#include <string_view>

#include "Engine/Core/Object.h"
#include "Engine/Engine.h"
#include "Engine/Scene/Node.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class MonoSingleton : public Kivra::Component {
  KIVRA_COMPONENT(MonoSingleton, Kivra::Component)
 public:
  static bool isApplicationQuit();
  void OnApplicationQuit() override;

  // Finds or builds the node path and adds a new component of `type` to it.
  static Kivra::Component* CreateComponentOnGameObject(const Kivra::ComponentType& type, std::string_view path,
                                                       bool dontDestroy);
};

template <class T>
class TMonoSingleton : public MonoSingleton, public ISingleton {
 public:
  static T* S() {
    if (T* t = s_instance.Get(); t && s_generation == Generation()) return t;
    if (s_creating && s_generation == Generation()) return s_creating;  // read from inside its own init
    s_instance = CreateMonoSingleton();
    return s_instance.Get();
  }

 protected:
  TMonoSingleton() = default;

 private:
  static uint64_t Generation() {
    Kivra::Engine* e = Kivra::Engine::TryGet();
    return e ? e->generation() : 0;
  }
  static T* CreateMonoSingleton() {
    if (isApplicationQuit()) return nullptr;
    T* result = Kivra::Scene::Current().FindObjectOfType<T>();
    if (!result) {
      std::string_view path;
      if constexpr (requires { T::kSingletonPath; }) path = T::kSingletonPath;
      Kivra::Component* c = path.empty() ? nullptr : CreateComponentOnGameObject(T::StaticType(), path, true);
      if (!c) {
        auto node = Kivra::Node::Create("Singleton of " + std::string(T::StaticType().name));
        node->DontDestroyOnLoad();
        c = node->template AddComponent<T>();
      }
      result = static_cast<T*>(c);
    }
    s_generation = Generation();
    s_creating = result;
    struct Clear {
      ~Clear() { s_creating = nullptr; }
    } clear;
    static_cast<ISingleton*>(result)->OnSingletonInit();
    return result;
  }
  static inline Kivra::Ref<T> s_instance;
  static inline T* s_creating = nullptr;
  static inline uint64_t s_generation = 0;
};

}  // namespace ZorvFramework
