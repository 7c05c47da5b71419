#pragma once
// The toolkit for reaching the chat client that runs beside the workbench: process ids
// by executable name, a top-level window of one process by a title fragment, and the
// controls, buyer name and page text of a chat window. Window handles and process ids
// are 32-bit integers, as automation callers pass them.
//
// Errors reach the caller as win::ComError. Every failure of this class is a type
// mismatch: code kTypeMismatch (the automation form of run-time error 13) with the
// description "类型不匹配"; an automation boundary passes both on as a failed call.
// Failures of the chat page's document object come through with the code it gave.
//
// The operations share one module state per app and run on the calling (user-interface)
// thread; they are not re-entrant.
#include <windows.h>
#include <oaidl.h>

#include <string>
#include <string_view>

// <windows.h> maps GetUserName to the platform's GetUserNameW; this class has an
// operation of that name.
#ifdef GetUserName
#undef GetUserName
#endif

namespace wangwang {

// Run-time error 13 as an automation error code (FACILITY_CONTROL, 0x800A000D).
constexpr HRESULT kTypeMismatch = static_cast<HRESULT>(0x800A000DL);

class AliwangwangSDK {
 public:
  // The chat page served by browser server window `hwnd`: its address, CR LF, then the
  // inner HTML of its document element. No document (none read within a second) gives
  // a bare CR LF.
  std::wstring GetIeStr(long hwnd);

  // Ids of all running processes whose executable file is `name` + ".exe" (the name
  // matched without regard to case), each followed by "/"; empty when none.
  std::wstring ProcessToPid(std::wstring_view name);

  // The description "句柄:<handle>  标题:<255-character title field>" of the rearmost
  // top-level window of process `pid` whose title contains `title` (case-sensitive;
  // an empty fragment matches any); empty when none. `pid` is a number or a text of
  // decimal digits; anything else fails with kTypeMismatch.
  std::wstring GetAllhwnd(const VARIANT& pid, std::wstring_view title);
  std::wstring GetAllhwnd(long pid, std::wstring_view title);
  std::wstring GetAllhwnd(std::wstring_view pid, std::wstring_view title);

  // Walks the chat window `hwnd` and fills, in this order, its rich-edit window, its
  // tab host window and its browser server window. A kind of window the walk does not
  // meet keeps the value of an earlier walk (0 before the first). Always returns 0.
  long GetGzthwnd(long hwnd, long& richEditWnd, long& tabHostWnd, long& browserWnd);

  // The buyer's name read from the chat page under chat window `hwnd`; empty when the
  // page address carries none (or the page gave no address within a second), the
  // earlier name when the walk meets no visible page. Fails with kTypeMismatch when the
  // name's escapes are not hexadecimal, and the name is empty from then on.
  std::wstring GetUserName(long hwnd);
};

}  // namespace wangwang
