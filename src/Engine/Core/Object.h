#pragma once
// Reference-counted objects and the two pointers to them.
//
// Own<T> keeps an object's memory. Ref<T> does not: it is false once the object
// is dead (destroyed) and throws when dereferenced then, so a sequence that
// outlives a screen can never touch freed memory. Destroy() is deferred to the
// end of the frame; the memory goes with the last Own.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "Engine/Core/BlockPool.h"

namespace Kivra {

class Object;

// Thrown by dereferencing a dead or empty Ref. The frame loop catches it at each
// callback; a Task or Callback whose own object is dead ends quietly on it.
class DeadRefError : public std::logic_error {
 public:
  explicit DeadRefError(const char* what) : std::logic_error(what) {}
};

namespace detail {
// Outlives its object while Refs point at it. One is made for every object,
// so they come from kept blocks.
struct LifeBlock {
  static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Free(p, size); }
  Object* object = nullptr;
  uint32_t weak = 1;  // one held by the object itself
  bool alive = true;
  void AddWeak() noexcept { ++weak; }
  void DropWeak() noexcept {
    if (--weak == 0) delete this;
  }
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Read from the object itself, which the caller usually has in cache, not
  // from its life block elsewhere in memory; both change together.
  bool IsAlive() const noexcept { return alive_; }
  bool IsDestroyPending() const noexcept { return destroyPending_; }

  // Ends the object at the end of this frame (at once when no frame loop runs).
  void Destroy();
  // Ends the object now: hooks run, it is marked dead, listeners, tweens and
  // routines that belong to it stop. Prefer Destroy().
  void DestroyImmediate();

  uint64_t InstanceId() const noexcept { return id_; }

  void AddRef() const noexcept { ++refs_; }
  void Release() const noexcept {
    if (--refs_ == 0) delete this;
  }
  uint32_t RefCount() const noexcept { return refs_; }

  detail::LifeBlock* Life() const noexcept { return life_; }

 protected:
  // Runs once, when the object dies, before it is marked dead.
  virtual void OnDestroyed() {}

 private:
  mutable uint32_t refs_ = 0;
  detail::LifeBlock* life_;
  uint64_t id_;
  bool destroyPending_ = false;
  bool dying_ = false;
  bool alive_ = true;
};

template <class T>
class Ref;

// Owning intrusive pointer.
template <class T>
class Own {
 public:
  Own() noexcept = default;
  Own(std::nullptr_t) noexcept {}
  explicit Own(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  Own(const Own& o) noexcept : Own(o.p_) {}
  Own(Own&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Own(const Own<U>& o) noexcept : Own(o.Get()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Own(Own<U>&& o) noexcept : p_(o.Detach()) {}
  ~Own() {
    if (p_) p_->Release();
  }
  Own& operator=(Own o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }

  T* Get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  T* Detach() noexcept { return std::exchange(p_, nullptr); }
  void Reset() noexcept { *this = Own(); }

  friend bool operator==(const Own& a, const Own& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Own& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... A>
Own<T> Make(A&&... args) {
  return Own<T>(new T(std::forward<A>(args)...));
}

// Non-owning pointer that knows when its object has died.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  Ref(T* p) noexcept : p_(p) {  // NOLINT: implicit by design, like a raw pointer
    if (p_) {
      life_ = static_cast<const Object*>(p_)->Life();
      life_->AddWeak();
    }
  }
  Ref(const Own<T>& o) noexcept : Ref(o.Get()) {}  // NOLINT
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Own<U>& o) noexcept : Ref(static_cast<T*>(o.Get())) {}  // NOLINT
  Ref(const Ref& o) noexcept : p_(o.p_), life_(o.life_) {
    if (life_) life_->AddWeak();
  }
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)), life_(std::exchange(o.life_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) noexcept : p_(o.Raw()), life_(o.Block()) {
    if (life_) life_->AddWeak();
  }
  ~Ref() {
    if (life_) life_->DropWeak();
  }
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    std::swap(life_, o.life_);
    return *this;
  }

  bool IsAlive() const noexcept { return life_ && life_->alive; }
  explicit operator bool() const noexcept { return IsAlive(); }

  // The object, or null when dead or empty.
  T* Get() const noexcept { return IsAlive() ? p_ : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  // Keeps the memory of a live object.
  Own<T> Lock() const noexcept { return Own<T>(Get()); }

  // Identity survives death: a dead Ref still compares equal to its twin.
  T* Raw() const noexcept { return p_; }
  detail::LifeBlock* Block() const noexcept { return life_; }
  void Reset() noexcept { *this = Ref(); }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, const T* b) noexcept { return a.p_ == b; }

 private:
  T& Checked() const {
    if (!life_) throw DeadRefError("empty Ref dereferenced");
    if (!life_->alive) throw DeadRefError("dead Ref dereferenced");
    return *p_;
  }
  T* p_ = nullptr;
  detail::LifeBlock* life_ = nullptr;
};

template <class To, class From>
Ref<To> RefCast(const Ref<From>& r) {
  return Ref<To>(dynamic_cast<To*>(r.Get()));
}

// The frame loop's queue of objects to destroy at the end of the frame.
// Installed by the Engine; without one, Destroy acts at once.
class DestroyQueue {
 public:
  virtual ~DestroyQueue() = default;
  virtual void Enqueue(Object* object) = 0;
  static DestroyQueue* current;
};

}  // namespace Kivra
