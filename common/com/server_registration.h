#pragma once
// Self-registration of an in-process server: the programmatic identifier, the class
// and its type library.
#include <windows.h>

namespace com {

struct ServerIdentity {
  GUID classId;
  GUID libraryId;
  const wchar_t* progId;
};

// Both throw win::ComError on failure.
void RegisterServer(const ServerIdentity& server);
void UnregisterServer(const ServerIdentity& server);

// The same as the DllRegisterServer and DllUnregisterServer results.
HRESULT RegisterServerResult(const ServerIdentity& server);
HRESULT UnregisterServerResult(const ServerIdentity& server);

}  // namespace com
