/*
 * Backs the component singletons with the parts that need no template: telling whether the
 * application has quit, and putting a component on a node path. The quit mark is an engine
 * generation, so one engine's quit does not block instances under the next.
 */
#include "ZorvFramework/Scripts/Framework/SingletonModule/TMonoSingleton.h"

#include "ZorvFramework/Scripts/Tools/GameObjectHelper.h"

namespace ZorvFramework {

KIVRA_REGISTER_ABSTRACT(MonoSingleton)

namespace {
// The quit flag belongs to the engine that quits; a new engine starts clear.
uint64_t g_quitGeneration = ~0ull;
}  // namespace

bool MonoSingleton::isApplicationQuit() {
  Kivra::Engine* e = Kivra::Engine::TryGet();
  return e && (e->quitting() || g_quitGeneration == e->generation());
}

void MonoSingleton::OnApplicationQuit() {
  if (Kivra::Engine* e = Kivra::Engine::TryGet()) g_quitGeneration = e->generation();
}

Kivra::Component* MonoSingleton::CreateComponentOnGameObject(const Kivra::ComponentType& type, std::string_view path,
                                                             bool dontDestroy) {
  Kivra::Node* node = GameObjectHelper::FindGameObject(nullptr, path, true, dontDestroy);
  // No node for the path: a new node named after the type carries the component.
  if (!node) {
    auto made = Kivra::Node::Create("Singleton of " + std::string(type.name));
    if (dontDestroy) made->DontDestroyOnLoad();
    node = made.Get();
  }
  return node->AddComponent(type);
}

}  // namespace ZorvFramework
