/*
 * Ties each hold to an entry in its book by number: taking one adds an entry, and releasing,
 * overwriting or destroying the handle drops it. Handles keep only a weak pointer, so they may
 * outlive the book. Blocking compares entry ages with the limit.
 */
#include "Host/Store/StoreHold.h"

#include <algorithm>
#include <utility>

#include "Engine/Core/Log.h"

namespace Host {

// Zeroing the source's id makes its later Release do nothing, so the entry is dropped once.
StoreHold::StoreHold(StoreHold&& o) noexcept : book_(std::move(o.book_)), id_(std::exchange(o.id_, 0)) {}

StoreHold& StoreHold::operator=(StoreHold&& o) noexcept {
  if (this != &o) {
    Release();
    book_ = std::move(o.book_);
    id_ = std::exchange(o.id_, 0);
  }
  return *this;
}

void StoreHold::Release() noexcept {
  if (!id_) return;
  if (auto book = book_.lock()) book->Drop(id_);
  id_ = 0;
  book_.reset();
}

HoldBook::HoldBook(std::function<double()> now, double limitSeconds) : now_(std::move(now)), limit_(limitSeconds) {}

StoreHold HoldBook::Take(std::string_view why) {
  const uint64_t id = next_++;
  entries_.push_back({id, std::string(why), now_(), false});
  return StoreHold(weak_from_this(), id);
}

void HoldBook::Drop(uint64_t id) noexcept {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

bool HoldBook::Blocking() {
  const double t = now_();
  bool blocking = false;
  for (auto& e : entries_) {
    if (e.overdue) continue;
    // An overdue entry stays in entries_ until it is released, so liveCount and OldestReason still
    // include it.
    if (t - e.since > limit_) {
      // Most likely it spans a wait for the player; saving matters more.
      e.overdue = true;
      Kivra::Log::Warningf("store: the hold '{}' has lasted over {} s; frames are committed without waiting for it",
                           e.why, limit_);
      continue;
    }
    blocking = true;
  }
  return blocking;
}

std::string HoldBook::OldestReason() const { return entries_.empty() ? std::string() : entries_.front().why; }

}  // namespace Host
