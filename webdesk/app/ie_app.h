#pragma once
// IeApp, the creatable automation class through which the host docks the browser form
// into its window and drives it. It keeps no state of its own: every member acts on
// the form's default instance and the module's stored handles.
#include <oaidl.h>

#include <atomic>

#include "ie_app_interface.h"

namespace webdesk {

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class IeApp final : public IeAppInterface, public ISupportErrorInfo {
 public:
  IeApp();
  IeApp(const IeApp&) = delete;
  IeApp& operator=(const IeApp&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* exception, UINT* argError) override;

  // _IeApp
  HRESULT STDMETHODCALLTYPE LoadMod(long i, long* inputHwndLong, BSTR* name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE MoveMod(long w, long h, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE UnloadMod() override;
  HRESULT STDMETHODCALLTYPE Loadie(BSTR str, BSTR* result) override;

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

 private:
  ~IeApp();
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                       UINT* argError);
  HRESULT LoadModMember(long i, long* inputHwndLong, BSTR* name, BSTR* result);
  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

}  // namespace webdesk
