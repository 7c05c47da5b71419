#pragma once
// The module behind AliwangwangSDK: its state (one set per app, alive while the app is
// loaded) and its operations. The operations pass inputs and results through the state,
// so they run on one thread and are not re-entrant.
#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "com_ptr.h"
#include "variant.h"

namespace wangwang {

struct SdkModState {
  // Top-level window search: the process and title fragment of the last search, and
  // the line of the last window it accepted.
  win::Variant MatchPid;
  std::u16string MatchTitle;
  std::u16string MatchLine;
  // Chat window walks: the last hit of each kind. Only ever overwritten.
  long RichEditWnd = 0;
  long TabHostWnd = 0;
  long BrowserWnd = 0;
  std::u16string ChatUserText;
};

SdkModState& SdkMod();

inline HWND HwndOf(long handle) { return reinterpret_cast<HWND>(static_cast<intptr_t>(handle)); }
inline long LongOf(HWND window) { return static_cast<long>(reinterpret_cast<intptr_t>(window)); }

// Process ids of the running processes whose executable is `name` + ".exe", each
// followed by "/".
std::u16string ProcessIdsByName(std::u16string_view name);

// The line of the rearmost top-level window of process `pid` whose title contains
// `title`; empty when none. Throws TypeMismatchError for a pid that is neither a
// number nor a text of decimal digits.
std::u16string FindProcessWindow(const VARIANT& pid, std::u16string_view title);

void ScanChatWindow(HWND window);
void GetChatHandles(HWND chat, long& richEditWnd, long& tabHostWnd, long& browserWnd);

void ScanChatUser(HWND window);
std::u16string GetChatUserName(HWND chat);

// How long each call a chat page read waits on the page's process may take: the
// document request, and each call into the document after it.
constexpr DWORD kPageLimitMs = 1000;

// What a chat page gave: its address and, when asked for, the inner HTML of its
// document element.
struct ChatPage {
  std::u16string address;
  std::u16string html;
};

// Reads the page served by browser server window `window` on a worker thread (see
// bounded_call.h), the document obtained and used only there. Nothing when the window
// gives no document, a call into it is cut off after kPageLimitMs, or too many earlier
// reads are still outstanding. A failure the document reported is thrown as
// win::ComError.
std::optional<ChatPage> ReadChatPage(HWND window, bool withHtml);

// Address, CR LF, inner HTML of the document element.
std::u16string GetPageText(HWND browser);

// A window text or class name read through an "A" function: the bytes up to the first
// NUL, a lead byte cut off from its trail dropped, converted from the ANSI code page.
std::u16string AnsiText(const char* bytes, int length);

}  // namespace wangwang
