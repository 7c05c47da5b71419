/*
 * Implements the automation class through both late binding and direct interface calls, which
 * reach the same members functions. Invoke checks the dispatch id, call flags and argument count.
 * It then reads the arguments into a std::function and runs it through Guarded, which turns a
 * thrown failure into an HRESULT and a Failure. Late-bound failures then come back as
 * DISP_E_EXCEPTION with EXCEPINFO filled, while the direct methods return the HRESULT itself.
 */
#include "express_delivery.h"

#include <objbase.h>
#include <oleauto.h>

#include <functional>
#include <string>

#include "automation_call.h"
#include "boundary.h"
#include "com_ptr.h"
#include "express_ids.h"
#include "express_members.h"
#include "server_module.h"
#include "variant.h"

namespace parceldesk {
namespace {

// Runs a member at the automation boundary of this class.
HRESULT Guarded(const std::function<void()>& member, com::Failure* failure = nullptr) {
  return com::Guarded(member, kInterfaceId, kProgId, failure);
}

// Name, dispatch id, and least and most argument counts. InvokeMember checks the counts before
// reading any argument.
constexpr com::Member kMembers[] = {
    {L"LoadMod", kLoadModId, 3, 3},
    {L"MoveMod", kMoveModId, 2, 2},
    {L"UnloadMod", kUnloadModId, 0, 0},
    {L"GetPaiSongFanwei", kGetPaiSongFanweiId, 0, 1},
};

}  // namespace

ExpressDelivery::ExpressDelivery() : AutomationObject(kInterfaceId, kMembers) {}

HRESULT ExpressDelivery::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                VARIANT* result, EXCEPINFO* exception, UINT* argError) {
  // Reading the arguments allocates; running out of memory there is a failed call too.
  return win::AtBoundary(E_OUTOFMEMORY, [&] {
    return InvokeMember(id, flags, params, result, exception, argError);
  });
}

HRESULT ExpressDelivery::InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                      EXCEPINFO* exception, UINT* argError) {
  const com::Member* member = Find(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  // Property puts are refused; every member is callable only as a method or property get.
  if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // A null params is treated as an empty argument list so the count checks below still apply.
  if (!params) params = &none;
  if (params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  // Example: MoveMod with three arguments fails here before anything is read.
  if (params->cArgs < member->minArgs || params->cArgs > member->maxArgs) return DISP_E_BADPARAMCOUNT;

  std::function<void()> call;
  HRESULT hr = S_OK;
  switch (id) {
    case kLoadModId: {
      long window = 0;
      hr = com::ArgAsLong(params, 0, window, argError);
      call = [window] { members::LoadMod(window); };
      break;
    }
    case kMoveModId: {
      long w = 0, h = 0;
      hr = com::ArgAsLong(params, 0, w, argError);
      if (SUCCEEDED(hr)) hr = com::ArgAsLong(params, 1, h, argError);
      call = [w, h] { members::MoveMod(w, h); };
      break;
    }
    case kUnloadModId:
      call = [] { members::UnloadMod(); };
      break;
    case kGetPaiSongFanweiId: {
      std::wstring address;
      hr = com::ArgAsText(params, 0, address, argError);
      call = [address] { members::GetPaiSongFanwei(address); };
      break;
    }
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  // A failed argument conversion returns before any member runs.
  if (FAILED(hr)) return hr;

  com::Failure failure;
  // A thrown failure is captured in failure and copied into EXCEPINFO, and the caller sees
  // DISP_E_EXCEPTION.
  if (FAILED(Guarded(call, &failure))) {
    com::FillException(exception, kProgId, failure);
    return DISP_E_EXCEPTION;
  }
  if (result) {
    VariantInit(result);
    // Only LoadMod returns a value, an empty string; the other members leave the result VT_EMPTY.
    if (id == kLoadModId) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(L"");
    }
  }
  return S_OK;
}

HRESULT ExpressDelivery::LoadMod(long i, long*, BSTR*, BSTR* result) {
  // Cleared first so a failed call leaves no stale string in *result.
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
    // A null pointer or null BSTR becomes an empty address. SysStringLen keeps any embedded nulls.
    if (add && *add) address.assign(*add, SysStringLen(*add));
    members::GetPaiSongFanwei(address);
  });
}

}  // namespace parceldesk
