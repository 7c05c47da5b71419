/*
 * Builds the exceptions that carry failed COM calls. The description is kept in UTF-16 for the
 * host and converted to UTF-8 for what(). A failure code gets the system's message text, or the
 * code in hex when the system has none.
 */
#include "com_error.h"

#include <cwchar>
#include <memory>

#include "text_convert.h"

namespace win {

ComError::ComError(HRESULT code, std::wstring description)
    : std::runtime_error(ToUtf8(description)), code_(code), description_(std::move(description)) {}

std::wstring MessageForCode(HRESULT code) {
  struct LocalFreer {
    void operator()(wchar_t* p) const { LocalFree(p); }
  };
  wchar_t* raw = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
  std::unique_ptr<wchar_t, LocalFreer> owner(raw);
  std::wstring text = length ? std::wstring(raw, length) : std::wstring();
  // System messages end in a line break, which is trimmed here along with trailing spaces.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.pop_back();
  }
  if (text.empty()) {
    wchar_t hex[16];
    // A code with no system text, for example 0x80040200, prints as those ten characters, which
    // fit the 16-slot buffer with its terminator.
    std::swprintf(hex, 16, L"0x%08lX", static_cast<unsigned long>(code));
    text = hex;
  }
  return text;
}

void ThrowIfFailed(HRESULT code, const std::wstring& what) {
  if (FAILED(code)) throw ComError(code, what + L": " + MessageForCode(code));
}

}  // namespace win
