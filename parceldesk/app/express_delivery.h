#pragma once
// AppExpressDelivery, the creatable automation class through which the host docks the
// main form into its window and drives it. It keeps no state: every member acts on
// the form's default instance.
#include <oaidl.h>

#include <atomic>

#include "express_interface.h"

namespace parceldesk {

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ExpressDelivery final : public AppExpressDeliveryInterface, public ISupportErrorInfo {
 public:
  ExpressDelivery();
  ExpressDelivery(const ExpressDelivery&) = delete;
  ExpressDelivery& operator=(const ExpressDelivery&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  // _AppExpressDelivery
  HRESULT STDMETHODCALLTYPE LoadMod(long i, long* inputHwndLong, BSTR* name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE MoveMod(long w, long h, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE UnloadMod() override;
  HRESULT STDMETHODCALLTYPE GetPaiSongFanwei(BSTR* add) override;

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

 private:
  ~ExpressDelivery();
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* exception, UINT* argError);
  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

}  // namespace parceldesk
