#pragma once
// Owners for system resources that are not counted as live objects: registry keys,
// loaded libraries and global atoms. Each is closed exactly once, on every path.
#include <windows.h>

#include <utility>

namespace win {

// Holds one handle; `Close` releases it, `Close::Valid` says which values are handles.
template <typename H, typename Close>
class Owner {
 public:
  Owner() = default;
  // Adopts `handle`, which the caller just opened or otherwise owns.
  explicit Owner(H handle) : handle_(Close::Valid(handle) ? handle : H{}) {}
  Owner(Owner&& other) noexcept : handle_(std::exchange(other.handle_, H{})) {}
  Owner& operator=(Owner&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, H{});
    }
    return *this;
  }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;
  ~Owner() { reset(); }

  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != H{}; }

  // For out-parameters: closes what is held and hands out the slot.
  H* put() {
    reset();
    return &handle_;
  }

  void reset() {
    if (const H old = std::exchange(handle_, H{}); old != H{}) Close{}(old);
  }

  // Hands the handle to whoever releases it from now on.
  H release() { return std::exchange(handle_, H{}); }

 private:
  H handle_{};
};

struct RegistryKeyCloser {
  static bool Valid(HKEY key) { return key != nullptr; }
  void operator()(HKEY key) const { RegCloseKey(key); }
};
// An open registry key (RegOpenKeyEx, RegCreateKeyEx).
using RegistryKey = Owner<HKEY, RegistryKeyCloser>;

struct LibraryFreer {
  static bool Valid(HMODULE module) { return module != nullptr; }
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
// A reference on a module (LoadLibrary, GetModuleHandleEx without the unchanged-count flag).
using Library = Owner<HMODULE, LibraryFreer>;

struct GlobalAtomDeleter {
  static bool Valid(ATOM atom) { return atom != 0; }
  void operator()(ATOM atom) const { GlobalDeleteAtom(atom); }
};
// A reference on an atom of the global atom table (GlobalAddAtom).
using GlobalAtom = Owner<ATOM, GlobalAtomDeleter>;

}  // namespace win
