/*
 * Wraps late-bound automation calls. Put, Get and Call each resolve the member name to a DISPID
 * through GetIDsOfNames on every call, then invoke it through InvokeChecked. InvokeChecked frees
 * the callee's exception strings and turns a failed HRESULT into a ComError naming the member.
 * Create finds the class by programmatic identifier and accepts an in-process or a local server.
 */
#include "dispatch.h"

#include <objbase.h>

#include "com_error.h"

namespace win {

Dispatch Dispatch::Create(std::wstring_view progId) {
  const std::wstring id(progId);
  CLSID clsid;
  ThrowIfFailed(CLSIDFromProgID(id.c_str(), &clsid), L"CLSIDFromProgID(" + id + L")");
  ComPtr<IDispatch> object;
  ThrowIfFailed(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                                 IID_IDispatch, object.PutVoid()),
                L"CoCreateInstance(" + id + L")");
  return Dispatch(std::move(object));
}

void Dispatch::Put(std::wstring_view name, Variant value) {
  DISPID named = DISPID_PROPERTYPUT;
  // IDispatch::Invoke requires a property put to pass its single value as the named argument
  // DISPID_PROPERTYPUT.
  DISPPARAMS params{value.Get(), &named, 1, 1};
  InvokeChecked(name, DISPATCH_PROPERTYPUT, params, nullptr);
}

Variant Dispatch::Invoke(std::wstring_view name, WORD flags, VARIANTARG* args, size_t count) {
  DISPPARAMS params{args, nullptr, static_cast<UINT>(count), 0};
  Variant result;
  InvokeChecked(name, flags, params, result.Get());
  return result;
}

void Dispatch::InvokeChecked(std::wstring_view name, WORD flags, DISPPARAMS& params,
                             VARIANT* result) {
  const DISPID id = IdOf(name);
  EXCEPINFO exception{};
  const HRESULT hr = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                     &exception, nullptr);
  // The callee allocated these strings; they are ours to free whatever the outcome.
  Bstr source, description, help;
  *source.Put() = exception.bstrSource;
  *description.Put() = exception.bstrDescription;
  *help.Put() = exception.bstrHelpFile;
  if (FAILED(hr)) {
    // On DISP_E_EXCEPTION the callee's own scode, when it set one, is the more specific code;
    // otherwise the call's HRESULT is reported.
    const HRESULT code = hr == DISP_E_EXCEPTION && exception.scode ? exception.scode : hr;
    // The callee's description is preferred; the system text for the code is used only when the
    // callee gave none.
    throw ComError(code, std::wstring(name) + L": " +
                             (description.Text().empty() ? MessageForCode(code) : description.Text()));
  }
}

DISPID Dispatch::IdOf(std::wstring_view name) {
  std::wstring text(name);
  LPOLESTR names[] = {text.data()};
  DISPID id = DISPID_UNKNOWN;
  ThrowIfFailed(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id),
                L"GetIDsOfNames(" + text + L")");
  return id;
}

}  // namespace win
