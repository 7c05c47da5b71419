#include "service_setting.h"

#include <windows.h>

#include <string>

#include "service_address.h"

namespace net {
namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\ParcelDesk";
constexpr wchar_t kServiceValue[] = L"ServiceAddress";
// Longer than any valid address ("host:port" of a 253-character name), so a longer value
// is read up to this size and then refused as invalid.
constexpr DWORD kMaxValueChars = 300;

}  // namespace

void LoadServiceSetting() {
  std::wstring value(kMaxValueChars + 1, L'\0');
  DWORD bytes = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  const LONG result = RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, kServiceValue, RRF_RT_REG_SZ, nullptr,
                                   value.data(), &bytes);
  if (result != ERROR_SUCCESS) {
    SetConfiguredServiceAddress(u"");
    return;
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  SetConfiguredServiceAddress(std::u16string(value.begin(), value.end()));
}

}  // namespace net
