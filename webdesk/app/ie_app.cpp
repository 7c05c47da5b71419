/*
 * IeApp is an automation object with four members, reachable by late binding through Invoke or
 * through its direct methods. Both paths convert the arguments, then run the matching members::
 * function inside Run, which turns a thrown error into an HRESULT and, when asked, records a
 * Failure. LoadMod's name is in-out: the text the member leaves in it is written back to the
 * caller on both paths, whether or not the call succeeded.
 */
#include "ie_app.h"

#include <objbase.h>
#include <oleauto.h>

#include <functional>
#include <string>

#include "automation_call.h"
#include "boundary.h"
#include "com_ptr.h"
#include "ie_app_ids.h"
#include "ie_app_members.h"
#include "server_module.h"
#include "variant.h"

namespace webdesk {
namespace {

// Each entry holds a name, a dispatch id, and a minimum and maximum argument count. The counts are
// checked before any argument is converted.
constexpr com::Member kMembers[] = {
    {L"LoadMod", kLoadModId, 3, 3},
    {L"MoveMod", kMoveModId, 2, 2},
    {L"UnloadMod", kUnloadModId, 0, 0},
    {L"Loadie", kLoadieId, 1, 1},
};

HRESULT Run(const std::function<void()>& member, com::Failure* failure = nullptr) {
  return com::Guarded(member, kInterfaceId, kProgId, failure);
}

}  // namespace

IeApp::IeApp() : AutomationObject(kInterfaceId, kMembers) {}

HRESULT IeApp::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* argError) {
  // Reading the arguments allocates; running out of memory there is a failed call too.
  return win::AtBoundary(E_OUTOFMEMORY, [&] { return InvokeMember(id, flags, params, result, exception, argError); });
}

HRESULT IeApp::InvokeMember(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                            UINT* argError) {
  const com::Member* member = Find(id);
  if (!member) return DISP_E_MEMBERNOTFOUND;
  // Only method calls and property reads are served; a property put gets member-not-found.
  if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // A null params block counts as zero arguments, which passes UnloadMod's 0..0 check.
  if (!params) params = &none;
  if (params->cNamedArgs > 0) return DISP_E_NONAMEDARGS;
  // For example, LoadMod called with two arguments fails here, before any conversion.
  if (params->cArgs < member->minArgs || params->cArgs > member->maxArgs) return DISP_E_BADPARAMCOUNT;

  std::function<void()> call;
  std::function<void()> afterwards;
  HRESULT hr = S_OK;
  std::wstring text;
  switch (id) {
    case kLoadModId: {
      long window = 0, chat = 0;
      hr = com::ArgAsLong(params, 0, window, argError);
      if (SUCCEEDED(hr)) hr = com::ArgAsLong(params, 1, chat, argError);
      if (SUCCEEDED(hr)) hr = com::ArgAsText(params, 2, text, argError);
      // text is captured by reference so the call and the write-back share one string. Both
      // lambdas run before this function returns.
      call = [window, chat, &text] { members::LoadMod(window, chat, text); };
      // The caller's variable receives the name as LoadMod left it, also on failure.
      afterwards = [params, &text] { com::WriteBackText(params, 2, text); };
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
    case kLoadieId:
      hr = com::ArgAsText(params, 0, text, argError);
      call = [&text] { members::Loadie(text); };
      break;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
  // A conversion error returns before any member runs, so nothing is written back.
  if (FAILED(hr)) return hr;

  com::Failure failure;
  const HRESULT outcome = Run(call, &failure);
  // The write-back also runs after a failed call, and its own outcome is ignored.
  if (afterwards) Run(afterwards);
  if (FAILED(outcome)) {
    com::FillException(exception, kProgId, failure);
    return DISP_E_EXCEPTION;
  }
  if (result) {
    VariantInit(result);
    // LoadMod and Loadie give an empty string. MoveMod and UnloadMod leave the result empty.
    if (id == kLoadModId || id == kLoadieId) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(L"");
    }
  }
  return S_OK;
}

HRESULT IeApp::LoadMod(long i, long* inputHwndLong, BSTR* name, BSTR* result) {
  // The out value is cleared first, so a caller sees null on any failure.
  if (result) *result = nullptr;
  return win::AtBoundary(E_OUTOFMEMORY, [&] { return LoadModMember(i, inputHwndLong, name, result); });
}

HRESULT IeApp::LoadModMember(long i, long* inputHwndLong, BSTR* name, BSTR* result) {
  std::wstring text;
  // The copy uses SysStringLen, so embedded nulls are kept. A null name gives empty text.
  if (name && *name) text.assign(*name, SysStringLen(*name));
  const long chat = inputHwndLong ? *inputHwndLong : 0;
  const HRESULT hr = Run([&] { members::LoadMod(i, chat, text); });
  if (name) {
    // The caller's string is replaced even when LoadMod failed. The returned code is still
    // LoadMod's own.
    Run([&] { com::ReplaceText(name, text); });
  }
  if (SUCCEEDED(hr) && result) *result = SysAllocString(L"");
  return hr;
}

HRESULT IeApp::MoveMod(long w, long h, VARIANT* result) {
  if (result) VariantInit(result);
  return Run([w, h] { members::MoveMod(w, h); });
}

HRESULT IeApp::UnloadMod() {
  return Run([] { members::UnloadMod(); });
}

HRESULT IeApp::Loadie(BSTR str, BSTR* result) {
  if (result) *result = nullptr;
  // A null BSTR becomes empty text; otherwise the full length is copied.
  const HRESULT hr = Run([str] { members::Loadie(str ? std::wstring(str, SysStringLen(str)) : std::wstring()); });
  if (SUCCEEDED(hr) && result) *result = SysAllocString(L"");
  return hr;
}

}  // namespace webdesk
