#pragma once
// A sequence that pays or claims now and delivers a moment later keeps a
// StoreHold across the gap. While any hold lives no frame is committed, so a
// kill goes back to before the payment and never keeps the payment without
// what it bought. A hold must never span a wait for the player: one kept past
// its limit is reported and stops holding.
//
//   Host::StoreHold hold = Host::KeyValueStore().Hold("revive");
//   UserMgr::S().UseCoins(cost);
//   co_await Seconds(0.3f);
//   GameBoard::Revive();
//   // the hold ends with the scope
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

class HoldBook;

class StoreHold {
 public:
  StoreHold() = default;  // holds nothing
  StoreHold(StoreHold&& o) noexcept;
  StoreHold& operator=(StoreHold&& o) noexcept;
  StoreHold(const StoreHold&) = delete;
  StoreHold& operator=(const StoreHold&) = delete;
  ~StoreHold() { Release(); }

  // Ends the hold early; the next commit may go ahead.
  void Release() noexcept;
  bool active() const noexcept { return id_ != 0; }

 private:
  friend class HoldBook;
  StoreHold(std::weak_ptr<HoldBook> book, uint64_t id) : book_(std::move(book)), id_(id) {}
  std::weak_ptr<HoldBook> book_;
  uint64_t id_ = 0;
};

// The live holds of one store. Main thread only.
class HoldBook : public std::enable_shared_from_this<HoldBook> {
 public:
  // `now` answers seconds on a steady clock.
  HoldBook(std::function<double()> now, double limitSeconds);

  StoreHold Take(std::string_view why);
  // True while a hold younger than the limit lives. A hold that outlives it
  // is logged once and no longer counts.
  bool Blocking();
  size_t liveCount() const { return entries_.size(); }
  // The reason of the oldest live hold, for log lines.
  std::string OldestReason() const;

 private:
  friend class StoreHold;
  void Drop(uint64_t id) noexcept;
  struct Entry {
    uint64_t id;
    std::string why;
    double since;
    bool overdue;
  };
  std::function<double()> now_;
  double limit_;
  std::vector<Entry> entries_;
  uint64_t next_ = 1;
};

}  // namespace Host
