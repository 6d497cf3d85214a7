#include "Engine/Core/BlockPool.h"

#include <array>

namespace Kivra::BlockPool {

namespace {

// Sixteen-byte steps up to 512 bytes, then 128-byte steps up to 4 KB.
constexpr std::size_t kSmall = 512, kLarge = 4096;
constexpr std::size_t kClasses = kSmall / 16 + (kLarge - kSmall) / 128;
constexpr std::size_t kKeptBytes = 16 * 1024;

std::size_t ClassOf(std::size_t size) {
  if (size <= kSmall) return size == 0 ? 0 : (size - 1) / 16;
  return kSmall / 16 + (size - kSmall - 1) / 128;
}
std::size_t BlockSize(std::size_t cls) {
  return cls < kSmall / 16 ? (cls + 1) * 16 : kSmall + (cls - kSmall / 16 + 1) * 128;
}

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so it is still there for blocks freed while the
// thread's other objects are torn down; Lists' destructor hands the blocks
// back when the thread ends, and later frees go straight to operator delete.
struct Heads {
  std::array<FreeBlock*, kClasses> head;
  std::array<std::size_t, kClasses> count;
  bool ended;
};
thread_local Heads t_heads{};

struct Lists {
  ~Lists() {
    for (std::size_t c = 0; c < kClasses; ++c)
      while (FreeBlock* b = t_heads.head[c]) {
        t_heads.head[c] = b->next;
        ::operator delete(b);
      }
    t_heads.ended = true;
  }
};
thread_local Lists t_lists;

}  // namespace

void* Allocate(std::size_t size) {
  if (kKeepsBlocks && size <= kLarge) {
    const std::size_t c = ClassOf(size);
    if (FreeBlock* b = t_heads.head[c]) {
      t_heads.head[c] = b->next;
      --t_heads.count[c];
      return b;
    }
    static_cast<void>(&t_lists);  // made with the first block, so it ends with the thread
    return ::operator new(BlockSize(c));
  }
  return ::operator new(size);
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (kKeepsBlocks && size <= kLarge && !t_heads.ended) {
    const std::size_t c = ClassOf(size);
    if (t_heads.count[c] * BlockSize(c) < kKeptBytes) {
      static_cast<void>(&t_lists);
      auto* b = static_cast<FreeBlock*>(p);
      b->next = t_heads.head[c];
      t_heads.head[c] = b;
      ++t_heads.count[c];
      return;
    }
  }
  ::operator delete(p);
}

}  // namespace Kivra::BlockPool
