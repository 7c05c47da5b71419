#pragma once
// A registry key opened for writing; enough to write and remove the server's keys.
#include <windows.h>

#include <string>

#include "owner.h"

namespace com {

class RegistryKey {
 public:
  // Creates or opens `path` under `root` for writing; throws win::ComError on failure.
  RegistryKey(HKEY root, const std::wstring& path);

  // Sets a text value (empty name: the key's default value).
  void SetText(const std::wstring& name, const std::wstring& value);

 private:
  win::RegistryKey key_;
};

// Removes `path` and everything below it; a missing key is not an error.
void DeleteRegistryTree(HKEY root, const std::wstring& path);

}  // namespace com
