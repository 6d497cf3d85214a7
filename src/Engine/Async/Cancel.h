#pragma once
#include <exception>
#include <memory>

namespace Kivra {

// Thrown into the awaiter of a cancelled Task.
class TaskCanceled : public std::exception {
 public:
  const char* what() const noexcept override { return "task cancelled"; }
};

namespace detail {
struct CancelState {
  bool cancelled = false;
  std::shared_ptr<CancelState> parent;
  bool IsCancelled() const { return cancelled || (parent && parent->IsCancelled()); }
};
}  // namespace detail

// Seen by the sequences it was passed to; each game has one.
class CancelToken {
 public:
  CancelToken() = default;
  bool IsCancelled() const { return s_ && s_->IsCancelled(); }
  bool CanBeCancelled() const { return s_ != nullptr; }
  static CancelToken None() { return {}; }

 private:
  friend class CancelSource;
  explicit CancelToken(std::shared_ptr<detail::CancelState> s) : s_(std::move(s)) {}
  std::shared_ptr<detail::CancelState> s_;
};

class CancelSource {
 public:
  CancelSource() : s_(std::make_shared<detail::CancelState>()) {}
  // A source that is also cancelled with its parent.
  explicit CancelSource(const CancelToken& parent) : CancelSource() { s_->parent = parent.s_; }
  void Cancel() { s_->cancelled = true; }
  bool IsCancelled() const { return s_->IsCancelled(); }
  CancelToken Token() const { return CancelToken(s_); }
  // Cancels this one and starts afresh, for the next game.
  void Renew() {
    Cancel();
    auto parent = s_->parent;
    s_ = std::make_shared<detail::CancelState>();
    s_->parent = std::move(parent);
  }

 private:
  std::shared_ptr<detail::CancelState> s_;
};

}  // namespace Kivra
