/*
 * Wraps each module-level operation in Reporting, which turns a TypeMismatchError into
 * win::ComError with kTypeMismatch and that error's description. Other exceptions pass through
 * unchanged. The UTF-16 results are widened for the caller. The long and text forms of GetAllhwnd
 * wrap their pid in a Variant and delegate to the VARIANT form.
 */
#include "aliwangwang_sdk.h"

#include "com_error.h"
#include "sdk_error.h"
#include "sdk_mod.h"
#include "text_convert.h"
#include "variant.h"

namespace wangwang {
namespace {

// Runs an operation, turning the module's type mismatch into the automation error.
template <typename Operation>
auto Reporting(Operation operation) {
  try {
    return operation();
  } catch (const TypeMismatchError&) {
    throw win::ComError(kTypeMismatch, win::Wide(TypeMismatchError::Description()));
  }
}

std::wstring Wide(const std::u16string& text) { return win::Wide(text); }

}  // namespace

std::wstring AliwangwangSDK::GetIeStr(long hwnd) {
  return Reporting([&] { return Wide(GetPageText(HwndOf(hwnd))); });
}

std::wstring AliwangwangSDK::ProcessToPid(std::wstring_view name) {
  return Reporting([&] { return Wide(ProcessIdsByName(win::U16(name))); });
}

std::wstring AliwangwangSDK::GetAllhwnd(const VARIANT& pid, std::wstring_view title) {
  return Reporting([&] { return Wide(FindProcessWindow(pid, win::U16(title))); });
}

std::wstring AliwangwangSDK::GetAllhwnd(long pid, std::wstring_view title) {
  // The temporary Variant lives until the end of the full expression, so the VARIANT reference
  // stays valid for the whole call.
  return GetAllhwnd(*win::Variant::FromLong(pid).Get(), title);
}

std::wstring AliwangwangSDK::GetAllhwnd(std::wstring_view pid, std::wstring_view title) {
  return GetAllhwnd(*win::Variant::FromText(pid).Get(), title);
}

long AliwangwangSDK::GetGzthwnd(long hwnd, long& richEditWnd, long& tabHostWnd, long& browserWnd) {
  // GetChatHandles writes the out-parameters directly. The lambda returns 0 only so that Reporting
  // has a value to return.
  Reporting([&] {
    GetChatHandles(HwndOf(hwnd), richEditWnd, tabHostWnd, browserWnd);
    return 0;
  });
  return 0;
}

std::wstring AliwangwangSDK::GetUserName(long hwnd) {
  return Reporting([&] { return Wide(GetChatUserName(HwndOf(hwnd))); });
}

}  // namespace wangwang
