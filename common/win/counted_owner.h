#pragma once
// The owner behind the kit's handle types: holds one handle, closes it exactly once and
// counts it as live while held (live_counts.h), so a soak test sees what a search, a
// load or an unload leaves behind.
#include <cstddef>
#include <utility>

#include "live_counts.h"

namespace win {

// `Close` closes a held handle; `Close::Valid` says which values are handles at all.
template <typename H, typename Close, live::Kind K>
class CountedOwner {
 public:
  CountedOwner() = default;
  CountedOwner(std::nullptr_t) {}
  // Adopts `handle`, which the caller just created or otherwise owns.
  explicit CountedOwner(H handle) { Adopt(handle); }
  CountedOwner(CountedOwner&& other) noexcept : handle_(std::exchange(other.handle_, H{})) {}
  CountedOwner& operator=(CountedOwner&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, H{});
    }
    return *this;
  }
  CountedOwner(const CountedOwner&) = delete;
  CountedOwner& operator=(const CountedOwner&) = delete;
  ~CountedOwner() { reset(); }

  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != H{}; }
  friend bool operator==(const CountedOwner& owner, std::nullptr_t) { return owner.handle_ == H{}; }

  // Closes what is held and adopts `handle` (which may be the one held: it stays).
  void reset(H handle = H{}) {
    if (handle == handle_ && handle != H{}) return;
    const H old = std::exchange(handle_, H{});
    Adopt(handle);
    if (old != H{}) {
      Close{}(old);
      live::Add(K, -1);
    }
  }

  // Hands the handle to whoever closes it from now on (or notes that the system
  // already closed it); it is no longer counted here.
  H release() {
    if (handle_ != H{}) live::Add(K, -1);
    return std::exchange(handle_, H{});
  }

 private:
  void Adopt(H handle) {
    if (!Close::Valid(handle)) return;
    handle_ = handle;
    live::Add(K, 1);
  }

  H handle_{};
};

}  // namespace win
