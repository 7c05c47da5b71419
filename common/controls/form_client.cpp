/*
 * Reaches a plug-in's exports from the host. OwningModule maps a window of this process to the
 * module whose instance handle created it, and Export looks up a named function there.
 * DescribeForm and OutstandingWork go through that path. LiveCountsOfModules instead scans every
 * loaded module for PdLiveCounts.
 */
#include "form_client.h"

#include <psapi.h>

#include <algorithm>

#include "form_exports.h"
#include "live_counts.h"
#include "variant.h"

namespace controls {
namespace {

// The loaded module that created `window`, when the window belongs to this process.
HMODULE OwningModule(HWND window) {
  DWORD process = 0;
  if (!window || !GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId()) {
    return nullptr;
  }
  // GWLP_HINSTANCE is the instance given at window creation. FROM_ADDRESS treats it as an address
  // inside the module, and UNCHANGED_REFCOUNT finds the module without taking a reference.
  const auto instance = reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
  HMODULE module = nullptr;
  if (!instance || !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                       instance, &module)) {
    return nullptr;
  }
  return module;
}

template <class Proc>
Proc Export(HWND window, const char* name) {
  HMODULE module = OwningModule(window);
  return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

std::optional<std::wstring> DescribeForm(HWND form) {
  const auto describe = Export<PdDescribeFormProc>(form, "PdDescribeForm");
  if (!describe) return std::nullopt;
  win::Bstr text;
  if (FAILED(describe(form, text.Put()))) return std::nullopt;
  return text.Text();
}

long OutstandingWork(HWND form) {
  const auto outstanding = Export<PdOutstandingWorkProc>(form, "PdOutstandingWork");
  return outstanding ? outstanding() : 0;
}

std::vector<ModuleCounts> LiveCountsOfModules() {
  std::vector<HMODULE> modules(256);
  DWORD needed = 0;
  // `needed` reports the bytes the whole list takes, and the buffer grows until one call fits. For
  // example, 300 modules need 2400 bytes with 8-byte handles, and the list is resized to 300
  // entries.
  for (;;) {
    const auto bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!K32EnumProcessModules(GetCurrentProcess(), modules.data(), bytes, &needed)) return {};
    if (needed <= bytes) break;
    modules.resize(needed / sizeof(HMODULE));
  }
  modules.resize(needed / sizeof(HMODULE));
  std::vector<ModuleCounts> found;
  for (HMODULE module : modules) {
    const auto counts = reinterpret_cast<PdLiveCountsProc>(reinterpret_cast<void*>(GetProcAddress(module, "PdLiveCounts")));
    if (!counts) continue;
    ModuleCounts entry;
    entry.counts.resize(live::kKinds);
    const long kinds = counts(entry.counts.data(), static_cast<long>(entry.counts.size()));
    if (kinds <= 0) continue;
    // A module that knows fewer kinds than this build keeps only those. A module reporting more is
    // clipped to this build's count.
    entry.counts.resize(std::min<size_t>(entry.counts.size(), static_cast<size_t>(kinds)));
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(module, path, MAX_PATH);
    const std::wstring whole = path;
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // kept.
    entry.module = whole.substr(whole.find_last_of(L"\\/") + 1);
    found.push_back(std::move(entry));
  }
  return found;
}

}  // namespace controls
