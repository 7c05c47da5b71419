#include "form_client.h"

#include "form_exports.h"
#include "variant.h"

namespace controls {
namespace {

// The loaded module that created `window`, when the window belongs to this process.
HMODULE OwningModule(HWND window) {
  DWORD process = 0;
  if (!window || !GetWindowThreadProcessId(window, &process) || process != GetCurrentProcessId()) {
    return nullptr;
  }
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

}  // namespace controls
