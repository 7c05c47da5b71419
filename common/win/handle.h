#pragma once
// Owner for kernel handles closed with CloseHandle, counted while held.
#include <windows.h>

#include "counted_owner.h"

namespace win {

struct HandleCloser {
  static bool Valid(HANDLE h) { return h && h != INVALID_HANDLE_VALUE; }
  void operator()(HANDLE h) const { CloseHandle(h); }
};
// Holds no handle for INVALID_HANDLE_VALUE, as for null.
using Handle = CountedOwner<HANDLE, HandleCloser, live::Kind::kHandle>;

}  // namespace win
