#pragma once
// Listeners and one-shot answers.
//
// Delegate: an object and one of its methods, comparable, dead once its object
// is dead. A lambda is tied to an owner object and dies with it.
// Event: a list of delegates that may be changed while it is being called.
// Callback: a one-shot answer (advertisement, store, permission). It keeps its
// object allocated and runs even when that object is dead, because a dialog
// often closes before its reward arrives.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/Object.h"

namespace Kivra {

namespace detail {
uint64_t NextLambdaId() noexcept;
void ReportListenerError(const char* where) noexcept;  // logs the current exception
}  // namespace detail

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;

  template <class C>
    requires std::is_base_of_v<Object, C>
  Delegate(C* object, R (C::*method)(A...))
      : target_(object),
        fn_(std::make_shared<Fn>([object, method](A... a) -> R { return (object->*method)(std::forward<A>(a)...); })) {
    static_assert(sizeof(method) <= sizeof(key_));
    std::memcpy(key_, &method, sizeof(method));
  }

  // A lambda that lives as long as its owner.
  template <class F>
  static Delegate Bind(Object* owner, F&& f) {
    Delegate d;
    d.target_ = owner;
    d.fn_ = std::make_shared<Fn>(std::forward<F>(f));
    d.lambdaId_ = detail::NextLambdaId();
    return d;
  }

  bool IsAlive() const noexcept { return fn_ && target_.IsAlive(); }
  explicit operator bool() const noexcept { return IsAlive(); }
  Object* Target() const noexcept { return target_.Get(); }

  // Calls it when alive; a dead delegate does nothing and answers R{}.
  R operator()(A... a) const {
    if (!IsAlive()) {
      if constexpr (!std::is_void_v<R>)
        return R{};
      else
        return;
    }
    auto keep = fn_;  // the call may reassign this delegate
    return (*keep)(std::forward<A>(a)...);
  }

  friend bool operator==(const Delegate& a, const Delegate& b) noexcept {
    // By life block, not address: a new object may reuse a dead one's memory.
    if (a.target_.Block() != b.target_.Block()) return false;
    if (a.lambdaId_ || b.lambdaId_) return a.lambdaId_ == b.lambdaId_;
    return std::memcmp(a.key_, b.key_, sizeof(a.key_)) == 0;
  }

 private:
  using Fn = std::function<R(A...)>;
  Ref<Object> target_;
  std::shared_ptr<Fn> fn_;
  unsigned char key_[16] = {};
  uint64_t lambdaId_ = 0;
};

// A list of listeners. Adding during a call takes effect from the next call;
// removing takes effect at once. Dead listeners are dropped.
template <class... A>
class Event {
 public:
  using Listener = Delegate<void(A...)>;

  // Answers false for a duplicate.
  bool Add(Listener d) {
    for (auto& e : entries_)
      if (!e.removed && e.d == d) return false;
    entries_.push_back({std::move(d), false});
    return true;
  }
  template <class C>
  bool Add(C* object, void (C::*method)(A...)) {
    return Add(Listener(object, method));
  }
  template <class F>
  void Add(Object* owner, F&& f) {
    entries_.push_back({Listener::Bind(owner, std::forward<F>(f)), false});
  }

  bool Remove(const Listener& d) {
    for (auto& e : entries_)
      if (!e.removed && e.d == d) {
        e.removed = true;
        Compact();
        return true;
      }
    return false;
  }
  template <class C>
  bool Remove(C* object, void (C::*method)(A...)) {
    return Remove(Listener(object, method));
  }
  // Removes every listener of this object.
  void RemoveAll(const Object* owner) {
    for (auto& e : entries_)
      if (e.d.Target() == owner) e.removed = true;
    Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.removed = true;
    Compact();
  }

  bool Contains(const Listener& d) const {
    for (auto& e : entries_)
      if (!e.removed && e.d == d) return true;
    return false;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_)
      if (!e.removed && e.d.IsAlive()) ++n;
    return n;
  }

  // Calls every live listener in order of adding. An exception goes to the
  // caller; use InvokeSafe where the caller is a fan-out that must go on.
  void Invoke(A... a) {
    EachLive([&](Listener& d) { d(a...); });
  }
  void operator()(A... a) { Invoke(a...); }

  // Like Invoke, but a throwing listener is logged and the rest still run.
  void InvokeSafe(const char* where, A... a) {
    EachLive([&](Listener& d) {
      try {
        d(a...);
      } catch (...) {
        detail::ReportListenerError(where);
      }
    });
  }

 private:
  struct Entry {
    Listener d;
    bool removed;
  };
  // Calls `call` with each live listener there was when it began.
  template <class Call>
  void EachLive(Call&& call) {
    ++depth_;
    struct Leave {
      Event* e;
      ~Leave() {
        if (--e->depth_ == 0) e->Compact();
      }
    } leave{this};
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      Listener d = entries_[i].d;  // the vector may grow during the call
      if (!d.IsAlive()) {
        entries_[i].removed = true;
        continue;
      }
      call(d);
    }
  }
  void Compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.d.IsAlive(); });
  }
  std::vector<Entry> entries_;
  int depth_ = 0;
};

// A one-shot answer. Keeps its object's memory and runs even when that object
// is dead; a DeadRefError thrown inside while the object is dead ends it
// quietly, so grant first and touch widgets last.
template <class... A>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}
  // Not for a Callback itself: copying a non-const one would wrap it in itself.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_v<F&, A...>)
  Callback(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: a free answer with no object
  template <class C>
    requires std::is_base_of_v<Object, C>
  Callback(C* object, void (C::*method)(A...))
      : keep_(object), fn_([object, method](A... a) { (object->*method)(std::forward<A>(a)...); }) {}
  template <class F>
  static Callback Bind(Object* owner, F&& f) {
    Callback c;
    c.keep_ = Own<Object>(owner);
    c.fn_ = std::forward<F>(f);
    return c;
  }

  explicit operator bool() const noexcept { return static_cast<bool>(fn_); }

  // Runs once; later calls do nothing.
  void operator()(A... a) {
    if (!fn_) return;
    auto fn = std::move(fn_);
    fn_ = nullptr;
    Own<Object> keep = std::move(keep_);
    try {
      fn(std::forward<A>(a)...);
    } catch (const DeadRefError&) {
      if (!keep || keep->IsAlive()) throw;
    }
  }

 private:
  Own<Object> keep_;
  std::function<void(A...)> fn_;
};

}  // namespace Kivra
