// The entry points of the in-process server.
#include <objbase.h>
#include <windows.h>

#include <exception>

#include "class_factory.h"
#include "com_error.h"
#include "com_ptr.h"
#include "express_ids.h"
#include "form_instance.h"
#include "server_module.h"
#include "server_registration.h"

using parceldesk::ClassFactory;

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // At process end the windows go with the process; destroying them now could reach
  // code of libraries already gone.
  if (reason == DLL_PROCESS_DETACH && reserved) parceldesk::FormInstance::Abandon();
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (clsid != parceldesk::kClassId) return CLASS_E_CLASSNOTAVAILABLE;
  auto factory = win::ComPtr<IClassFactory>::Adopt(new (std::nothrow) ClassFactory());
  if (!factory) return E_OUTOFMEMORY;
  return factory->QueryInterface(iid, object);
}

STDAPI DllCanUnloadNow() { return parceldesk::ServerIdle() ? S_OK : S_FALSE; }

namespace {

HRESULT Report(void (*step)()) {
  try {
    step();
    return S_OK;
  } catch (const win::ComError& error) {
    return error.Code();
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace

STDAPI DllRegisterServer() { return Report(parceldesk::RegisterServer); }

STDAPI DllUnregisterServer() { return Report(parceldesk::UnregisterServer); }
