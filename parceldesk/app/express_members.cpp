#include "express_members.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <iterator>

#include "app_form.h"
#include "com_error.h"
#include "form_instance.h"

namespace parceldesk::members {
namespace {
// The automation error "Invalid property value" (380).
constexpr HRESULT kInvalidPropertyValue = static_cast<HRESULT>(0x800A017C);
// The automation error "Invalid procedure call or argument" (5).
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x800A0005);
}  // namespace

void LoadMod(long hostWindow) {
  AppForm& form = FormInstance::Get();
  const HWND host = reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow));
  // Without a host window (0, or one that is gone) the form stays where it is: in the
  // host it was docked in, or top-level. Re-parenting it to nothing would leave a
  // child window on the desktop, where nobody sees it.
  form.Dock(host);
  form.Show();
  if (hostWindow != 0 && !IsWindow(host)) {
    wchar_t text[96];
    swprintf(text, std::size(text), L"Invalid procedure call or argument: %ld is not a window",
             hostWindow);
    throw win::ComError(kInvalidArgument, text);
  }
}

void MoveMod(long width, long height) {
  AppForm& form = FormInstance::Get();
  if (width < 0 || height < 0) {
    throw win::ComError(kInvalidPropertyValue, L"Invalid property value: the size must not be negative");
  }
  form.Move(0, 0, static_cast<float>(width), static_cast<float>(height));
}

void UnloadMod() { FormInstance::Unload(); }

void GetPaiSongFanwei(const std::wstring& address) { FormInstance::Get().SearchAddress(address); }

}  // namespace parceldesk::members
