#pragma once
// AppExpressDelivery, the creatable automation class through which the host docks the
// main form into its window and drives it. It keeps no state: every member acts on
// the form's default instance.
#include <oaidl.h>

#include "automation_object.h"
#include "express_interface.h"

namespace parceldesk {

class ExpressDelivery final : public com::AutomationObject<ExpressDelivery, AppExpressDeliveryInterface> {
 public:
  ExpressDelivery();

  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

  // _AppExpressDelivery
  HRESULT STDMETHODCALLTYPE LoadMod(long i, long* inputHwndLong, BSTR* name, BSTR* result) override;
  HRESULT STDMETHODCALLTYPE MoveMod(long w, long h, VARIANT* result) override;
  HRESULT STDMETHODCALLTYPE UnloadMod() override;
  HRESULT STDMETHODCALLTYPE GetPaiSongFanwei(BSTR* add) override;

 private:
  friend class com::AutomationObject<ExpressDelivery, AppExpressDeliveryInterface>;
  ~ExpressDelivery() = default;
  HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* exception, UINT* argError);
};

}  // namespace parceldesk
