#pragma once
// A finite-state machine for an owner ("entity") of type T: a current state,
// the one it came from and an optional global state that runs beside it. The
// owner drives it with UpdateState. States come from integer-keyed creators
// in a factory, which may cache them.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "Engine/Core/EnumNames.h"
#include "Engine/Core/Log.h"
#include "ZorvFramework/Scripts/Framework/DebugModule/Log.h"

namespace ZorvFramework {

namespace detail {
// The class name without its namespaces, for logs.
std::string ShortTypeName(const std::type_info& type);

template <class K>
std::string KeyText(K key) {
  if constexpr (Kivra::NamedEnum<K>) {
    if (auto name = Kivra::EnumName(key); !name.empty()) return std::string(name);
    return std::to_string(int32_t(key));
  } else {
    return std::to_string(int64_t(key));
  }
}
template <class K>
concept StateKey = std::is_integral_v<K> || std::is_enum_v<K>;
}  // namespace detail

template <class T>
class FSMState {
 public:
  virtual ~FSMState() = default;
  // The state's own class name.
  virtual std::string stateName() const { return detail::ShortTypeName(typeid(*this)); }
  virtual void Enter(T entity) {}
  virtual void Execute(T entity, float dt) {}
  virtual void Exit(T entity) {}
  virtual void OnMsg(T entity, int key, const std::vector<std::any>& args) {}
};

// A named pair of states; the machine itself does not use it.
template <class T>
class FSMStateTransition {
 public:
  FSMStateTransition(std::string source, std::string target)
      : m_SourceStateName(std::move(source)), m_TargetStateName(std::move(target)) {}
  const std::string& sourceStateName() const { return m_SourceStateName; }
  const std::string& targetStateName() const { return m_TargetStateName; }

 private:
  const std::string m_SourceStateName;
  const std::string m_TargetStateName;
};

template <class T>
class FSMStateFactory {
 public:
  using StatePtr = std::shared_ptr<FSMState<T>>;
  using StateCreator = std::function<StatePtr()>;

  explicit FSMStateFactory(bool alwaysCreate) : m_AlwaysCreate(alwaysCreate) {}

  // A second creator under one key is an error, and the first stays.
  template <detail::StateKey K>
  void RegisterCreator(K key, StateCreator creator) {
    if (!creator) {
      Kivra::Log::Error("Can not register null State Creator.");
      return;
    }
    if (!m_CreatorMap) m_CreatorMap = std::make_unique<std::map<int32_t, StateCreator>>();
    if (!m_CreatorMap->emplace(int32_t(key), std::move(creator)).second)
      throw std::invalid_argument("An item with the same key has already been added. Key: " + detail::KeyText(key));
  }
  template <detail::StateKey K>
  void UnRegisterCreator(K key) {
    if (m_CreatorMap) m_CreatorMap->erase(int32_t(key));
  }
  // The first state cached under a key stays.
  template <detail::StateKey K>
  void RegisterState(K key, StatePtr state) {
    if (!state) return;
    if (!m_StateCache) m_StateCache = std::make_unique<std::map<int32_t, StatePtr>>();
    m_StateCache->emplace(int32_t(key), std::move(state));
  }

  template <detail::StateKey K>
  StatePtr GetState(K key, bool forceCreate) {
    const int32_t n = int32_t(key);
    if (forceCreate || m_AlwaysCreate) return Create(n, detail::KeyText(key));
    if (StatePtr cached = GetStateFromCache(n)) return cached;
    StatePtr made = Create(n, detail::KeyText(key));
    if (made) RegisterState(n, made);
    return made;
  }

 private:
  StatePtr GetStateFromCache(int32_t key) const {
    if (!m_StateCache) return nullptr;
    auto it = m_StateCache->find(key);
    return it == m_StateCache->end() ? nullptr : it->second;
  }
  StatePtr Create(int32_t n, const std::string& keyText) {
    if (!m_CreatorMap) return nullptr;
    auto it = m_CreatorMap->find(n);
    if (it == m_CreatorMap->end()) {
      Log::w("Not Find State Creator For: " + keyText, Log::LogFlag::Framework);
      return nullptr;
    }
    return it->second();
  }

  bool m_AlwaysCreate;
  std::unique_ptr<std::map<int32_t, StatePtr>> m_StateCache;
  std::unique_ptr<std::map<int32_t, StateCreator>> m_CreatorMap;
};

template <class T>
class FSMStateMachine {
 public:
  using StatePtr = std::shared_ptr<FSMState<T>>;

  explicit FSMStateMachine(T entity) : m_Entity(std::move(entity)) {}
  virtual ~FSMStateMachine() = default;

  const StatePtr& currentState() const { return m_CurrentState; }
  const StatePtr& previousState() const { return m_PreviousState; }
  const StatePtr& globalState() const { return m_GlobalState; }
  const std::shared_ptr<FSMStateFactory<T>>& stateFactory() const { return m_StateFactory; }
  void SetStateFactory(std::shared_ptr<FSMStateFactory<T>> factory) { m_StateFactory = std::move(factory); }
  bool isRunning() const { return m_IsRunning; }
  void SetIsRunning(bool running) { m_IsRunning = running; }

  // Forgets all three states without calling Exit.
  void ResetStateMachine(T entity, std::shared_ptr<FSMStateFactory<T>> factory) {
    m_Entity = std::move(entity);
    m_StateFactory = std::move(factory);
    m_CurrentState = m_PreviousState = m_GlobalState = nullptr;
  }

  void SetCurrentState(StatePtr state) {
    if (state == m_CurrentState) {
      Log::i("Change To SameState!");
      return;
    }
    if (m_CurrentState) {
      m_CurrentState->Exit(m_Entity);  // a throw here leaves the old state current
      m_PreviousState = m_CurrentState;
    }
    m_CurrentState = std::move(state);
    if (m_CurrentState) m_CurrentState->Enter(m_Entity);
    OnCurrentStateChange();
    OnPreviousStateChange();
  }

  // No same-state test: setting the same global state exits and enters it again.
  void SetGlobalState(StatePtr state) {
    if (m_GlobalState) m_GlobalState->Exit(m_Entity);
    m_GlobalState = std::move(state);
    if (m_GlobalState) m_GlobalState->Enter(m_Entity);
    OnGlobalStateChange();
  }

  void RevertToPreviousState() { SetCurrentState(m_PreviousState); }

  template <detail::StateKey K>
  void SetCurrentStateByID(K key, bool forceCreate) {
    StatePtr state = GetStateFromFactory(key, forceCreate);
    if (!state) {
      Log::w("Not Find State By ID:" + detail::KeyText(key), Log::LogFlag::Framework);
      return;
    }
    SetCurrentState(std::move(state));
  }
  template <detail::StateKey K>
  void SetGlobalStateByID(K key, bool forceCreate) {
    if (StatePtr state = GetStateFromFactory(key, forceCreate)) SetGlobalState(std::move(state));
  }

  // The current state is read after the global one ran, so a change it makes
  // applies in the same step.
  void UpdateState(float dt) {
    if (!m_IsRunning) return;
    if (StatePtr global = m_GlobalState) global->Execute(m_Entity, dt);
    if (StatePtr current = m_CurrentState) current->Execute(m_Entity, dt);
  }

  // For subclasses; nothing passes it on to the states.
  virtual void SendMsg(int key, const std::vector<std::any>& args) {}

 protected:
  virtual void OnGlobalStateChange() {}
  virtual void OnCurrentStateChange() {}
  virtual void OnPreviousStateChange() {}

 private:
  template <detail::StateKey K>
  StatePtr GetStateFromFactory(K key, bool forceCreate) {
    return m_StateFactory ? m_StateFactory->GetState(key, forceCreate) : nullptr;
  }

  T m_Entity;
  StatePtr m_CurrentState;
  StatePtr m_PreviousState;
  StatePtr m_GlobalState;
  std::shared_ptr<FSMStateFactory<T>> m_StateFactory;
  bool m_IsRunning = true;
};

}  // namespace ZorvFramework
