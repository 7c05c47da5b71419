// Process ids by executable name, from the tool-help snapshot of all processes.
#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "handle.h"
#include "sdk_mod.h"

namespace wangwang {
namespace {

std::u16string Lower(std::u16string text) {
  if (!text.empty()) CharLowerBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
  return text;
}

// Blanks around the whole key go; blanks at the end of the name stand before ".exe"
// and stay, so such a name matches nothing.
std::u16string TrimBlanks(std::u16string text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

}  // namespace

std::u16string ProcessIdsByName(std::u16string_view name) {
  const std::u16string key = TrimBlanks(Lower(std::u16string(name) + u".exe"));
  win::Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return {};
  std::u16string ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    const size_t length = wcsnlen(entry.szExeFile, MAX_PATH);
    const std::u16string file(reinterpret_cast<const char16_t*>(entry.szExeFile), length);
    if (Lower(file) == key) {
      for (wchar_t c : std::to_wstring(entry.th32ProcessID)) ids.push_back(static_cast<char16_t>(c));
      ids.push_back(u'/');
    }
  }
  return ids;
}

}  // namespace wangwang
