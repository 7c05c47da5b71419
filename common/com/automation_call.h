#pragma once
// The automation boundary of a server's members: a member runs in C++ and throws on
// failure; here that becomes a failed call carrying the error's code and description,
// for dispatch and vtable callers alike. Also the reading of dispatch arguments.
#include <oaidl.h>

#include <functional>
#include <string>

namespace com {

struct Failure {
  HRESULT code = S_OK;
  std::wstring description;
};

// Runs `member`; an exception becomes a failure, published as the thread's error
// information under `source` and `interfaceId`. Returns S_OK or the failure's code.
HRESULT Guarded(const std::function<void()>& member, REFGUID interfaceId, const wchar_t* source,
                Failure* failure = nullptr);

// Fills a dispatch caller's exception information from a failure.
void FillException(EXCEPINFO* exception, const wchar_t* source, const Failure& failure);

// Argument `index` in call order; a script's variable passed by reference (a reference
// to a variant) is followed one level to its value. Null when that reference is null or
// leads to another reference: the callers fail such an argument as a type mismatch.
VARIANT* Arg(DISPPARAMS* params, UINT index);
bool Missing(const VARIANT* arg);
HRESULT ArgAsLong(DISPPARAMS* params, UINT index, long& value, UINT* argError);
// An omitted text is the empty text.
HRESULT ArgAsText(DISPPARAMS* params, UINT index, std::wstring& value, UINT* argError);
// Writes `value` back into a by-reference text argument; a by-value argument is the
// caller's copy and stays as it is.
void WriteBackText(DISPPARAMS* params, UINT index, const std::wstring& value);
// Replaces the caller's text in a by-reference slot, freeing the text it held.
void ReplaceText(BSTR* slot, const std::wstring& value);

// Case-insensitive match of an automation name.
bool SameName(const wchar_t* a, const wchar_t* b);

}  // namespace com
