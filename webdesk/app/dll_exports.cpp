// The entry points of the in-process server.
#include <objbase.h>
#include <windows.h>

#include <new>

#include "button_accessible.h"
#include "class_factory.h"
#include "form_instance.h"
#include "ie_app.h"
#include "ie_app_ids.h"
#include "server_module.h"
#include "server_registration.h"

namespace {

IUnknown* CreateIeApp() { return static_cast<IDispatch*>(new (std::nothrow) webdesk::IeApp()); }

constexpr com::ServerIdentity kServer{webdesk::kClassId, webdesk::kLibraryId, webdesk::kProgId};

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  // At process end the windows go with the process; destroying them now could reach
  // code of libraries already gone.
  if (reason == DLL_PROCESS_DETACH && reserved) webdesk::FormInstance::Abandon();
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  return com::GetClassObject(clsid, webdesk::kClassId, CreateIeApp, iid, object);
}

STDAPI DllCanUnloadNow() {
  // A screen reader may still hold a button's accessible object after the form went.
  const bool inUse = webdesk::FormInstance::IsLoaded() || controls::AccessibleObjectsHeld() > 0;
  return com::ServerIdle(inUse) ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() { return com::RegisterServerResult(kServer); }

STDAPI DllUnregisterServer() { return com::UnregisterServerResult(kServer); }
