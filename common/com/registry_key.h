#pragma once
// An open registry key, closed once; enough to write and remove the server's keys.
#include <windows.h>

#include <string>

namespace com {

class RegistryKey {
 public:
  // Creates or opens `path` under `root` for writing; throws win::ComError on failure.
  RegistryKey(HKEY root, const std::wstring& path);
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  // Sets a text value (empty name: the key's default value).
  void SetText(const std::wstring& name, const std::wstring& value);

 private:
  HKEY key_ = nullptr;
};

// Removes `path` and everything below it; a missing key is not an error.
void DeleteRegistryTree(HKEY root, const std::wstring& path);

}  // namespace com
