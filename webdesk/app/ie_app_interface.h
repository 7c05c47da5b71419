#pragma once
// The dual interface _IeApp as C++ sees it: IDispatch followed by the members in
// type-library order.
#include <oaidl.h>

namespace webdesk {

// COM objects are destroyed by their own Release, never through an interface pointer,
// so the interfaces carry no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
struct IeAppInterface : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE LoadMod(long i, long* inputHwndLong, BSTR* name, BSTR* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE MoveMod(long w, long h, VARIANT* result) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnloadMod() = 0;
  virtual HRESULT STDMETHODCALLTYPE Loadie(BSTR str, BSTR* result) = 0;
};
#pragma GCC diagnostic pop

}  // namespace webdesk
