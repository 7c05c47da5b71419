#include "express_delivery.h"

#include <objbase.h>
#include <oleauto.h>

#include <exception>
#include <functional>
#include <new>
#include <string>

#include "boundary.h"
#include "com_error.h"
#include "com_ptr.h"
#include "express_ids.h"
#include "express_members.h"
#include "server_module.h"
#include "text_convert.h"
#include "variant.h"

namespace parceldesk {
namespace {

struct Failure {
  HRESULT code;
  std::wstring description;
};

// Runs a member; an exception becomes a failure with the error's code and description,
// also published as the thread's error information.
HRESULT Guarded(const std::function<void()>& member, Failure* failure = nullptr) {
  Failure caught{S_OK, L""};
  try {
    member();
    return S_OK;
  } catch (const win::ComError& error) {
    caught = {error.Code(), error.Description()};
  } catch (const std::bad_alloc&) {
    caught = {E_OUTOFMEMORY, L"Out of memory"};
  } catch (const std::exception& error) {
    caught = {E_FAIL, win::FromUtf8(error.what())};
  } catch (...) {
    caught = {E_UNEXPECTED, L"Unexpected failure"};
  }
  win::ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
    create->SetGUID(kInterfaceId);
    create->SetSource(const_cast<LPOLESTR>(kProgId));
    create->SetDescription(const_cast<LPOLESTR>(caught.description.c_str()));
    if (auto info = create.As<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.Get());
  }
  if (failure) *failure = caught;
  return caught.code;
}

struct Member {
  const wchar_t* name;
  DISPID id;
  UINT minArgs;
  UINT maxArgs;
};

constexpr Member kMembers[] = {
    {L"LoadMod", kLoadModId, 3, 3},
    {L"MoveMod", kMoveModId, 2, 2},
    {L"UnloadMod", kUnloadModId, 0, 0},
    {L"GetPaiSongFanwei", kGetPaiSongFanweiId, 0, 1},
};

const Member* FindMember(DISPID id) {
  for (const Member& member : kMembers)
    if (member.id == id) return &member;
  return nullptr;
}

// Argument `index` (in call order); a script's variable passed by reference (a
// reference to a variant) is followed to its value.
VARIANT* Arg(DISPPARAMS* params, UINT index) {
  VARIANT* arg = &params->rgvarg[params->cArgs - 1 - index];
  while (arg->vt == (VT_VARIANT | VT_BYREF) && arg->pvarVal) arg = arg->pvarVal;
  return arg;
}

bool Missing(const VARIANT* arg) {
  return arg->vt == VT_ERROR && arg->scode == DISP_E_PARAMNOTFOUND;
}

HRESULT ArgAsLong(DISPPARAMS* params, UINT index, long& value, UINT* argError) {
  win::Variant converted;
  const HRESULT hr = VariantChangeType(converted.Get(), Arg(params, index), 0, VT_I4);
  if (FAILED(hr)) {
    if (argError) *argError = params->cArgs - 1 - index;
    return hr == DISP_E_OVERFLOW ? hr : DISP_E_TYPEMISMATCH;
  }
  value = converted.Get()->lVal;
  return S_OK;
}

HRESULT ArgAsText(DISPPARAMS* params, UINT index, std::wstring& value, UINT* argError) {
  if (index >= params->cArgs || Missing(Arg(params, index))) {
    value.clear();  // an omitted text is the empty text
    return S_OK;
  }
  win::Variant converted;
  const HRESULT hr = VariantChangeType(converted.Get(), Arg(params, index), 0, VT_BSTR);
  if (FAILED(hr)) {
    if (argError) *argError = params->cArgs - 1 - index;
    return DISP_E_TYPEMISMATCH;
  }
  value.clear();
  if (BSTR text = converted.Get()->bstrVal) value.assign(text, SysStringLen(text));
  return S_OK;
}

}  // namespace

ExpressDelivery::ExpressDelivery() { AddObject(); }
ExpressDelivery::~ExpressDelivery() { RemoveObject(); }

HRESULT ExpressDelivery::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kInterfaceId) {
    *object = static_cast<AppExpressDeliveryInterface*>(this);
  } else if (iid == IID_ISupportErrorInfo) {
    *object = static_cast<ISupportErrorInfo*>(this);
  } else {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

ULONG ExpressDelivery::AddRef() { return ++references_; }

ULONG ExpressDelivery::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ExpressDelivery::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT ExpressDelivery::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return win::AtBoundary(E_OUTOFMEMORY, [info] {
    win::ComPtr<ITypeLib> library;
    const HRESULT hr = LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, library.Put());
    if (FAILED(hr)) return hr;
    return library->GetTypeInfoOfGuid(kInterfaceId, info);
  });
}

HRESULT ExpressDelivery::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  if (count == 0) return S_OK;
  HRESULT result = S_OK;
  ids[0] = DISPID_UNKNOWN;
  for (const Member& member : kMembers) {
    // Automation names are case-insensitive.
    if (names[0] && CompareStringOrdinal(names[0], -1, member.name, -1, TRUE) == CSTR_EQUAL) {
      ids[0] = member.id;
    }
  }
  if (ids[0] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
  for (UINT i = 1; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;  // arguments are passed by position only
    result = DISP_E_UNKNOWNNAME;
  }
  return result;
}

HRESULT ExpressDelivery::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  // Reading the arguments allocates; running out of memory there is a failed call too.
  return win::AtBoundary(E_OUTOFMEMORY, [&] {
    return InvokeMember(id, flags, params, result, exception, argError);
  });
}

HRESULT ExpressDelivery::InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                      EXCEPINFO* exception, UINT* argError) {
  const Member* member = FindMember(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (!params) params = &none;
  if (params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  if (params->cArgs < member->minArgs || params->cArgs > member->maxArgs) return DISP_E_BADPARAMCOUNT;

  std::function<void()> call;
  HRESULT hr = S_OK;
  switch (id) {
    case kLoadModId: {
      long window = 0;
      hr = ArgAsLong(params, 0, window, argError);
      call = [window] { members::LoadMod(window); };
      break;
    }
    case kMoveModId: {
      long w = 0, h = 0;
      hr = ArgAsLong(params, 0, w, argError);
      if (SUCCEEDED(hr)) hr = ArgAsLong(params, 1, h, argError);
      call = [w, h] { members::MoveMod(w, h); };
      break;
    }
    case kUnloadModId:
      call = [] { members::UnloadMod(); };
      break;
    case kGetPaiSongFanweiId: {
      std::wstring address;
      hr = ArgAsText(params, 0, address, argError);
      call = [address] { members::GetPaiSongFanwei(address); };
      break;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  if (FAILED(hr)) return hr;

  Failure failure{S_OK, L""};
  if (FAILED(Guarded(call, &failure))) {
    if (exception) {
      *exception = EXCEPINFO{};
      exception->bstrSource = win::Bstr(kProgId).Detach();
      exception->bstrDescription = win::Bstr(failure.description).Detach();
      exception->scode = failure.code;
    }
    return DISP_E_EXCEPTION;
  }
  if (result) {
    VariantInit(result);
    if (id == kLoadModId) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(L"");
    }
  }
  return S_OK;
}

HRESULT ExpressDelivery::LoadMod(long i, long*, BSTR*, BSTR* result) {
  if (result) *result = nullptr;
  const HRESULT hr = Guarded([i] { members::LoadMod(i); });
  if (SUCCEEDED(hr) && result) *result = SysAllocString(L"");
  return hr;
}

HRESULT ExpressDelivery::MoveMod(long w, long h, VARIANT* result) {
  if (result) VariantInit(result);
  return Guarded([w, h] { members::MoveMod(w, h); });
}

HRESULT ExpressDelivery::UnloadMod() {
  return Guarded([] { members::UnloadMod(); });
}

HRESULT ExpressDelivery::GetPaiSongFanwei(BSTR* add) {
  return Guarded([add] {
    std::wstring address;
    if (add && *add) address.assign(*add, SysStringLen(*add));
    members::GetPaiSongFanwei(address);
  });
}

HRESULT ExpressDelivery::InterfaceSupportsErrorInfo(REFIID iid) {
  return iid == kInterfaceId ? S_OK : S_FALSE;
}

}  // namespace parceldesk
