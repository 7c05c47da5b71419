/*
 * Writes and removes the registry entries that let COM create this class in-process and bind to
 * its dual interface. RegisterServer creates the ProgID keys and the CLSID keys under
 * HKEY_CLASSES_ROOT, then loads the type library embedded in the module and registers it.
 * UnregisterServer unregisters the library and deletes both key trees.
 */
#include "server_registration.h"

#include <objbase.h>
#include <oleauto.h>

#include <string>

#include "com_error.h"
#include "com_ptr.h"
#include "express_ids.h"
#include "registry_key.h"
#include "server_module.h"

namespace parceldesk {
namespace {

std::wstring GuidText(const GUID& guid) {
  wchar_t text[40];
  // The braced GUID text is 38 characters plus the terminator, so 40 always fits.
  StringFromGUID2(guid, text, 40);
  return text;
}

std::wstring ClassKey() { return L"CLSID\\" + GuidText(kClassId); }

}  // namespace

void RegisterServer() {
  const std::wstring path = ModulePath();
  {
    RegistryKey progId(HKEY_CLASSES_ROOT, kProgId);
    progId.SetText(L"", kProgId);
    RegistryKey(HKEY_CLASSES_ROOT, std::wstring(kProgId) + L"\\CLSID").SetText(L"", GuidText(kClassId));
  }
  {
    RegistryKey cls(HKEY_CLASSES_ROOT, ClassKey());
    cls.SetText(L"", kProgId);
    RegistryKey server(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32");
    server.SetText(L"", path);
    server.SetText(L"ThreadingModel", L"Apartment");
    RegistryKey(HKEY_CLASSES_ROOT, ClassKey() + L"\\ProgID").SetText(L"", kProgId);
    RegistryKey(HKEY_CLASSES_ROOT, ClassKey() + L"\\VERSION").SetText(L"", L"1.0");
    RegistryKey(HKEY_CLASSES_ROOT, ClassKey() + L"\\TypeLib").SetText(L"", GuidText(kLibraryId));
    // Only the subkey's existence matters here; no value is written to it.
    RegistryKey(HKEY_CLASSES_ROOT, ClassKey() + L"\\Programmable");
  }
  // The type library registers the dual interface for early-binding clients.
  win::ComPtr<ITypeLib> library;
  // REGKIND_NONE loads the library without registering it, so the registration below is done
  // explicitly.
  win::ThrowIfFailed(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()),
                     L"loading the embedded type library");
  // RegisterTypeLib takes a non-const path, hence the writable copy.
  std::wstring writablePath = path;
  win::ThrowIfFailed(RegisterTypeLib(library.Get(), writablePath.data(), nullptr),
                     L"registering the type library");
}

void UnregisterServer() {
  // Its result is ignored, so unregistering still removes the keys when the library was never
  // registered; version 1.0 matches the VERSION key written above.
  UnRegisterTypeLib(kLibraryId, 1, 0, LOCALE_NEUTRAL, SYS_WIN32);
  DeleteRegistryTree(HKEY_CLASSES_ROOT, ClassKey());
  DeleteRegistryTree(HKEY_CLASSES_ROOT, kProgId);
}

}  // namespace parceldesk
