#pragma once
// A list of listeners in which, unlike an engine Event, the same listener may
// be registered twice, and a remove takes out the last equal registration.
// Listeners added during a call wait for the next call; removed ones are not
// called; dead ones are dropped. An exception ends the call and reaches the caller.
#include <vector>

#include "Engine/Core/Delegate.h"

namespace ZorvFramework {

template <class... A>
class ListenerList {
 public:
  using Listener = Kivra::Delegate<void(A...)>;

  void Add(Listener l) { entries_.push_back({std::move(l), false}); }
  // Answers false when no equal listener is registered.
  bool Remove(const Listener& l) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (!it->removed && it->listener == l) {
        it->removed = true;
        Compact();
        return true;
      }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e.removed = true;
    Compact();
  }
  bool Empty() const {
    for (auto& e : entries_)
      if (!e.removed && e.listener.IsAlive()) return false;
    return true;
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : entries_) n += !e.removed && e.listener.IsAlive();
    return n;
  }

  void Invoke(A... args) {
    ++depth_;
    struct Leave {
      ListenerList* l;
      ~Leave() {
        if (--l->depth_ == 0) l->Compact();
      }
    } leave{this};
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      Listener l = entries_[i].listener;  // the vector may grow during the call
      if (!l.IsAlive()) {
        entries_[i].removed = true;
        continue;
      }
      l(args...);
    }
  }

 private:
  struct Entry {
    Listener listener;
    bool removed;
  };
  void Compact() {
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.listener.IsAlive(); });
  }
  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace ZorvFramework
