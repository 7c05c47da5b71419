/*
 * Creates or opens keys and writes text values, turning a failing Win32 status into a
 * win::ComError carrying the matching HRESULT. DeleteRegistryTree ignores both results.
 */
#include "registry_key.h"

#include "com_error.h"

namespace com {

RegistryKey::RegistryKey(HKEY root, const std::wstring& path) {
  const LSTATUS status = RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_WRITE, nullptr, key_.put(), nullptr);
  if (status != ERROR_SUCCESS) {
    throw win::ComError(HRESULT_FROM_WIN32(status), L"cannot create registry key " + path);
  }
}

void RegistryKey::SetText(const std::wstring& name, const std::wstring& value) {
  // The REG_SZ size is in bytes and includes the terminating null: "Apartment", at 9 characters,
  // is written as 20 bytes.
  const LSTATUS status =
      RegSetValueExW(key_.get(), name.empty() ? nullptr : name.c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) {
    throw win::ComError(HRESULT_FROM_WIN32(status), L"cannot write registry value " + name);
  }
}

void DeleteRegistryTree(HKEY root, const std::wstring& path) {
  // Neither result is checked, so removing a key that is already gone is no error.
  RegDeleteTreeW(root, path.c_str());
  RegDeleteKeyW(root, path.c_str());
}

}  // namespace com
