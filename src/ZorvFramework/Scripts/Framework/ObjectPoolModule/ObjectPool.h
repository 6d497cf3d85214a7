#pragma once
// Per-type pools of reusable records. A record knows it is pooled: it is reset
// when it enters a pool (or is refused by a full one) and handed out again
// last in, first out.
#include <vector>

#include "Engine/Core/Object.h"
#include "ZorvFramework/Scripts/Framework/SingletonModule/TSingleton.h"

namespace ZorvFramework {

class ICacheAble {
 public:
  virtual void OnCacheReset() = 0;
  bool cacheFlag = false;

 protected:
  ~ICacheAble() = default;
};

class ICacheType {
 public:
  virtual void Recycle2Cache() = 0;

 protected:
  ~ICacheType() = default;
};

class CountObserverAble {
 public:
  virtual int currentCount() const = 0;

 protected:
  ~CountObserverAble() = default;
};

// T is an Object with a public parameterless constructor that implements ICacheAble.
template <class T>
class ObjectPool : public TSingleton<ObjectPool<T>>, public CountObserverAble {
 public:
  // Room for the records a game keeps going at once (timers, say), so a
  // record that ends in a quiet frame is taken back without growing the stack.
  ObjectPool() { m_CacheStack.reserve(64); }

  Kivra::Own<T> Allocate() {
    Kivra::Own<T> t;
    if (!m_CacheStack.empty()) {
      t = std::move(m_CacheStack.back());
      m_CacheStack.pop_back();
    } else if (m_MaxCreateCount < 0 || (m_MaxCreateCount > 0 && m_CreateCount >= m_MaxCreateCount)) {
      return Kivra::Make<T>();  // beyond the limit: made, not counted
    } else {
      ++m_CreateCount;
      t = Kivra::Make<T>();
    }
    t->cacheFlag = false;
    return t;
  }

  bool Recycle(T* t) {
    if (!t || t->cacheFlag) return false;
    if (m_MaxCount > 0 && int(m_CacheStack.size()) >= m_MaxCount) {
      t->OnCacheReset();
      return false;
    }
    t->cacheFlag = true;
    t->OnCacheReset();
    m_CacheStack.push_back(Kivra::Own<T>(t));
    return true;
  }

  void Init(int maxCount, int initCount) {
    m_MaxCount = maxCount;
    int target = maxCount > 0 && maxCount < initCount ? maxCount : initCount;
    for (int n = int(m_CacheStack.size()); n < target; ++n) Recycle(Kivra::Make<T>().Get());
  }

  int maxCacheCount() const { return m_MaxCount; }
  void SetMaxCacheCount(int value) {
    m_MaxCount = value;
    if (value > 0 && int(m_CacheStack.size()) > value) m_CacheStack.resize(size_t(value));
  }
  int maxCreateCount() const { return m_MaxCreateCount; }
  void SetMaxCreateCount(int value) { m_MaxCreateCount = value; }
  int currentCount() const override { return int(m_CacheStack.size()); }
  int createCount() const { return m_CreateCount; }

 private:
  int m_MaxCount = 0;
  std::vector<Kivra::Own<T>> m_CacheStack;
  int m_CreateCount = 0;
  int m_MaxCreateCount = 0;
};

template <class T>
class ListPool {
 public:
  static std::vector<T> Allocate() {
    auto& s = Stack();
    if (s.empty()) return {};
    std::vector<T> v = std::move(s.back());
    s.pop_back();
    return v;
  }
  static void Recycle(std::vector<T>&& list) {
    list.clear();
    Stack().push_back(std::move(list));
  }

 private:
  static std::vector<std::vector<T>>& Stack() {
    static thread_local std::vector<std::vector<T>> s;
    return s;
  }
};

}  // namespace ZorvFramework
