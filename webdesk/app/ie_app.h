#pragma once
// IeApp, the creatable automation class through which the host docks the browser form
// into its window and drives it. It keeps no state of its own: every member acts on
// the form's default instance and the module's stored handles.
#include <oaidl.h>

#include "automation_object.h"
#include "ie_app_interface.h"

namespace webdesk {

class IeApp final : public com::AutomationObject<IeApp, IeAppInterface> {
 public:
  IeApp();

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override;

  // _IeApp
  HRESULT STDMETHODCALLTYPE LoadMod(long i, long* inputHwndLong, BSTR* name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE MoveMod(long w, long h, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE UnloadMod() override;
  HRESULT STDMETHODCALLTYPE Loadie(BSTR str, BSTR* result) override;

 private:
  friend class com::AutomationObject<IeApp, IeAppInterface>;
  ~IeApp() = default;
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                       UINT* argError);
  HRESULT LoadModMember(long i, long* inputHwndLong, BSTR* name, BSTR* result);
};

}  // namespace webdesk
