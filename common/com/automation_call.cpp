/*
 * Turns C++ member calls into COM results and reads the arguments of dispatch calls. Guarded runs
 * a member and turns any exception into an HRESULT and a description. It publishes that failure as
 * the thread's error information, and FillException copies it into a dispatch caller's EXCEPINFO.
 * Arg maps a call-order index onto the reversed rgvarg array and follows one by-reference variant
 * level. ArgAsLong and ArgAsText convert through VariantChangeType, and WriteBackText stores
 * results into by-reference slots through ReplaceText.
 */
#include "automation_call.h"

#include <oleauto.h>

#include <exception>
#include <new>
#include <utility>

#include "com_error.h"
#include "com_ptr.h"
#include "text_convert.h"
#include "variant.h"

namespace com {

HRESULT Guarded(const std::function<void()>& member, REFGUID interfaceId, const wchar_t* source,
                Failure* failure) {
  Failure caught;
  try {
    member();
    return S_OK;
  } catch (const win::ComError& error) {
    caught = {error.Code(), error.Description()};
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this catch must stay ahead of the next one or
    // out-of-memory would be reported as E_FAIL.
    caught = {E_OUTOFMEMORY, L"Out of memory"};
  } catch (const std::exception& error) {
    caught = {E_FAIL, win::FromUtf8(error.what())};
  } catch (...) {
    caught = {E_UNEXPECTED, L"Unexpected failure"};
  }
  // A ComError may carry a success code; forcing E_FAIL keeps a member that threw from looking
  // like it succeeded.
  if (SUCCEEDED(caught.code)) caught.code = E_FAIL;
  win::ComPtr<ICreateErrorInfo> create;
  // When error information cannot be created, the call still returns caught.code, just without a
  // description for the caller.
  if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
    create->SetGUID(interfaceId);
    create->SetSource(const_cast<LPOLESTR>(source));
    create->SetDescription(const_cast<LPOLESTR>(caught.description.c_str()));
    if (auto info = create.As<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.Get());
  }
  if (failure) *failure = caught;
  return caught.code;
}

void FillException(EXCEPINFO* exception, const wchar_t* source, const Failure& failure) {
  if (!exception) return;
  *exception = EXCEPINFO{};
  exception->bstrSource = win::Bstr(source).Detach();
  exception->bstrDescription = win::Bstr(failure.description).Detach();
  exception->scode = failure.code;
}

VARIANT* Arg(DISPPARAMS* params, UINT index) {
  // rgvarg holds the arguments last first: with cArgs 3, index 0 reads rgvarg[2] and index 2 reads
  // rgvarg[0]. The index must be below cArgs, because nothing here checks it.
  VARIANT* arg = &params->rgvarg[params->cArgs - 1 - index];
  if (arg->vt != (VT_VARIANT | VT_BYREF)) return arg;
  // A reference to a variant leads to a value: one level, as automation allows. A
  // reference to another reference (or to itself) is a malformed argument.
  VARIANT* target = arg->pvarVal;
  if (!target || target->vt == (VT_VARIANT | VT_BYREF)) return nullptr;
  return target;
}

bool Missing(const VARIANT* arg) { return arg && arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND; }

HRESULT ArgAsLong(DISPPARAMS* params, UINT index, long& value, UINT* argError) {
  // An index past cArgs and a null from Arg both fail as a type mismatch, and only an overflow
  // keeps its own code.
  VARIANT* arg = index < params->cArgs ? Arg(params, index) : nullptr;
  win::Variant converted;
  const HRESULT hr = arg ? VariantChangeType(converted.Get(), arg, 0, VT_I4) : DISP_E_TYPEMISMATCH;
  if (FAILED(hr)) {
    if (argError) *argError = params->cArgs - 1 - index;
    return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
  }
  value = converted.Get()->lVal;
  return S_OK;
}

HRESULT ArgAsText(DISPPARAMS* params, UINT index, std::wstring& value, UINT* argError) {
  // Missing(nullptr) is false, so a malformed reference falls through to the type mismatch below
  // instead of reading as omitted.
  if (index >= params->cArgs || Missing(Arg(params, index))) {
    value.clear();
    return S_OK;
  }
  VARIANT* arg = Arg(params, index);
  win::Variant converted;
  const HRESULT hr = arg ? VariantChangeType(converted.Get(), arg, 0, VT_BSTR) : DISP_E_TYPEMISMATCH;
  if (FAILED(hr)) {
    if (argError) *argError = params->cArgs - 1 - index;
    return DISP_E_TYPEMISMATCH;
  }
  value.clear();
  // A null BSTR is the empty text, so value stays cleared.
  if (BSTR text = converted.Get()->bstrVal) value.assign(text, SysStringLen(text));
  return S_OK;
}

void ReplaceText(BSTR* slot, const std::wstring& value) {
  win::Bstr replaced(value);
  // The caller's old text is ours to free once the new one is in its place.
  win::Bstr old;
  *old.Put() = std::exchange(*slot, replaced.Detach());
}

void WriteBackText(DISPPARAMS* params, UINT index, const std::wstring& value) {
  if (index >= params->cArgs) return;
  // The raw slot is read here, not through Arg, so that its own VT_BYREF flag decides how the text
  // goes back.
  VARIANT* slot = &params->rgvarg[params->cArgs - 1 - index];
  if (slot->vt == (VT_BSTR | VT_BYREF) && slot->pbstrVal) {
    ReplaceText(slot->pbstrVal, value);
    return;
  }
  if (slot->vt == (VT_VARIANT | VT_BYREF) && slot->pvarVal) {
    VARIANT* target = Arg(params, index);
    if (!target) return;
    if (target->vt == (VT_BSTR | VT_BYREF) && target->pbstrVal) {
      ReplaceText(target->pbstrVal, value);
    } else if (!(target->vt & VT_BYREF)) {
      VariantClear(target);
      target->vt = VT_BSTR;
      target->bstrVal = win::Bstr(value).Detach();
    }
  }
}

bool SameName(const wchar_t* a, const wchar_t* b) {
  // A length of -1 means null-terminated and TRUE ignores case, and a null name never matches.
  return a && b && CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace com
