/*
 * Writes and removes the registry entries of an in-process server under HKEY_CLASSES_ROOT. The
 * ProgID key points at the CLSID. The CLSID key holds the module path, apartment threading, the
 * ProgID, the version and the type library. The module's embedded type library is then registered.
 * RegisterServer and UnregisterServer throw, while the Result forms catch every exception and
 * return an HRESULT instead.
 */
#include "server_registration.h"

#include <objbase.h>
#include <oleauto.h>

#include <string>

#include "com_error.h"
#include "com_ptr.h"
#include "registry_key.h"
#include "server_module.h"

namespace com {
namespace {

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40];
  // 40 wide characters hold the 38-character braced GUID text plus its null.
  StringFromGUID2(guid, text, 40);
  return text;
}

std::wstring ClassKey(const ServerIdentity& server) { return L"CLSID\\" + GuidText(server.classId); }

HRESULT Report(void (*step)(const ServerIdentity&), const ServerIdentity& server) {
  try {
    step(server);
    return S_OK;
  } catch (const win::ComError& error) {
    // A ComError keeps its own code, and any other exception becomes E_FAIL.
    return error.Code();
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace

void RegisterServer(const ServerIdentity& server) {
  const std::wstring path = ModulePath();
  const std::wstring progIdKey = server.progId;
  {
    RegistryKey progId(HKEY_CLASSES_ROOT, progIdKey);
    progId.SetText(L"", progIdKey);
    RegistryKey(HKEY_CLASSES_ROOT, progIdKey + L"\\CLSID").SetText(L"", GuidText(server.classId));
  }
  {
    const std::wstring classKey = ClassKey(server);
    RegistryKey cls(HKEY_CLASSES_ROOT, classKey);
    cls.SetText(L"", progIdKey);
    RegistryKey inproc(HKEY_CLASSES_ROOT, classKey + L"\\InprocServer32");
    inproc.SetText(L"", path);
    inproc.SetText(L"ThreadingModel", L"Apartment");
    RegistryKey(HKEY_CLASSES_ROOT, classKey + L"\\ProgID").SetText(L"", progIdKey);
    RegistryKey(HKEY_CLASSES_ROOT, classKey + L"\\VERSION").SetText(L"", L"1.0");
    RegistryKey(HKEY_CLASSES_ROOT, classKey + L"\\TypeLib").SetText(L"", GuidText(server.libraryId));
    // Only the key's existence matters, and the temporary closes it at once.
    RegistryKey(HKEY_CLASSES_ROOT, classKey + L"\\Programmable");
  }
  // The type library registers the dual interface for early-binding clients.
  win::ComPtr<ITypeLib> library;
  // REGKIND_NONE only loads the library from the module; RegisterTypeLib below registers it with
  // this path.
  win::ThrowIfFailed(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()),
                     L"loading the embedded type library");
  // RegisterTypeLib takes a non-const path, hence the writable copy.
  std::wstring writablePath = path;
  win::ThrowIfFailed(RegisterTypeLib(library.Get(), writablePath.data(), nullptr),
                     L"registering the type library");
}

void UnregisterServer(const ServerIdentity& server) {
  // Removes version 1.0 of the library. No step's result is checked, so removing a server that was
  // never registered does not fail.
  UnRegisterTypeLib(server.libraryId, 1, 0, LOCALE_NEUTRAL, SYS_WIN32);
  DeleteRegistryTree(HKEY_CLASSES_ROOT, ClassKey(server));
  DeleteRegistryTree(HKEY_CLASSES_ROOT, server.progId);
}

HRESULT RegisterServerResult(const ServerIdentity& server) { return Report(RegisterServer, server); }

HRESULT UnregisterServerResult(const ServerIdentity& server) { return Report(UnregisterServer, server); }

}  // namespace com
