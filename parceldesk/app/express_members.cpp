#include "express_members.h"

#include <windows.h>

#include <cstdint>

#include "app_form.h"
#include "com_error.h"
#include "form_instance.h"

namespace parceldesk::members {
namespace {
// The automation error "Invalid property value" (380).
constexpr HRESULT kInvalidPropertyValue = static_cast<HRESULT>(0x800A017C);
}  // namespace

void LoadMod(long hostWindow) {
  AppForm& form = FormInstance::Get();
  form.Dock(reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow)));
  form.Show();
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
