#pragma once
// A failed COM or automation call, carried as an exception to the automation boundary,
// where it becomes a failed call with the same code and description for the host.
#include <windows.h>

#include <stdexcept>
#include <string>

namespace win {

class ComError : public std::runtime_error {
 public:
  ComError(HRESULT code, std::wstring description);
  HRESULT Code() const { return code_; }
  const std::wstring& Description() const { return description_; }

 private:
  HRESULT code_;
  std::wstring description_;
};

// Throws a ComError when `code` is a failure; `what` names the call that failed.
void ThrowIfFailed(HRESULT code, const std::wstring& what);

// The system's message text for a code, or the code in hex when there is none.
std::wstring MessageForCode(HRESULT code);

}  // namespace win
