#pragma once
// Memory for small objects made and ended many times a second (coroutine
// frames and their states, track entries, life blocks): a freed block is kept
// for its size class on the thread that freed it and given out again, so a
// steady state allocates nothing. Each class keeps at most about 16 KB; beyond
// that and for large sizes it is plain operator new. Under AddressSanitizer
// every block is plain, so a use after free is still caught.
#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define KIVRA_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVRA_PLAIN_BLOCKS 1
#endif
#endif

namespace Kivra::BlockPool {

#ifdef KIVRA_PLAIN_BLOCKS
inline constexpr bool kKeepsBlocks = false;
#else
inline constexpr bool kKeepsBlocks = true;
#endif

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

// For std::allocate_shared and the containers.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() noexcept = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: rebinding is implicit by design
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace Kivra::BlockPool
