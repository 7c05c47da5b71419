#pragma once
// Owner for kernel handles closed with CloseHandle.
#include <windows.h>

#include <memory>
#include <type_traits>

namespace win {

struct HandleDeleter {
  void operator()(HANDLE h) const {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleDeleter>;

}  // namespace win
