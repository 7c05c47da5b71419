#include "key_relay.h"

#include <shellapi.h>

#include <array>

#include "bounded_call.h"
#include "command_text.h"

namespace keyrelay {

namespace {

// The workbench's waiting window carries this title.
constexpr wchar_t kWaitingTitle[] = L"特殊授权等待中";

// ShellExecute answers a value above this when it opened the text; this and below are
// its error codes.
constexpr INT_PTR kShellExecuteLastError = 32;

// A chain of up to three windows, each the first child of the one before with the
// given class and title; an empty class ends the chain. An empty title matches only a
// window without text, so the chain finds a box that is still empty.
struct ChainEntry {
  const char* className;
  std::wstring_view title;
};
constexpr std::array<ChainEntry, 3> kChain{{
    {"ThunderRT6FormDC", kWaitingTitle},
    {"ThunderRT6TextBox", L""},
    {"", L""},
}};
constexpr size_t kChainSteps = 2;

HWND FindChild(HWND parent, const char* className, const char* title) {
  return FindWindowExA(parent, nullptr, className, title);
}

// A message to a window of another program, given at most kMessageLimitMs; false when
// it was not answered in time (or the window is gone).
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kMessageLimitMs, &result))
    return false;
  answer = static_cast<LRESULT>(result);
  return true;
}

// True when the window's text is `text` (system code page, letter case aside). Asked
// of the window itself: a text box keeps its text apart from the caption the system's
// title search compares, so that search can take a full box for an empty one. Reads at
// most one byte more than `text` needs.
bool HasText(HWND window, const std::string& text) {
  // The length may be an upper bound (a Unicode window asked for bytes), never short.
  LRESULT length = 0;
  if (!Send(window, WM_GETTEXTLENGTH, 0, 0, length)) return false;
  if (text.empty()) return length == 0;
  if (length < static_cast<LRESULT>(text.size())) return false;
  std::string actual(text.size() + 2, '\0');
  LRESULT copied = 0;
  if (!Send(window, WM_GETTEXT, actual.size(), reinterpret_cast<LPARAM>(actual.data()), copied)) return false;
  if (copied < 0 || static_cast<size_t>(copied) != text.size()) return false;
  return lstrcmpiA(actual.c_str(), text.c_str()) == 0;
}

// The first child of `parent` (a top-level window for parent 0) of the given class
// whose text is `title`; an empty title matches only a window without text.
HWND FindChildWithText(HWND parent, const char* className, const std::string& title) {
  if (!parent) return FindWindowA(className, title.c_str());
  for (HWND child = FindChild(parent, className, nullptr); child;
       child = FindWindowExA(parent, child, className, nullptr)) {
    if (HasText(child, title)) return child;
  }
  return nullptr;
}

// The box to write to under the waiting window: a "ThunderTextBox" of any text, else
// a "ThunderRT6FormDC" child, else the end of the window chain (0 when it breaks).
HWND FindTargetBox(HWND waiting) {
  if (HWND box = FindChild(waiting, "ThunderTextBox", nullptr)) return box;
  if (HWND box = FindChild(waiting, "ThunderRT6FormDC", nullptr)) return box;
  return FindWindowChain();
}

}  // namespace

std::optional<std::string> ToAnsi(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  BOOL defaulted = FALSE;
  int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, nullptr, 0, nullptr,
                                 &defaulted);
  if (size <= 0 || defaulted) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, bytes.data(), size, nullptr,
                      &defaulted);
  if (defaulted) return std::nullopt;
  // Whatever slipped through as a stand-in character shows when converting back.
  std::wstring back(text.size(), L'\0');
  int backSize = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, back.data(), length);
  if (backSize != length || back != text) return std::nullopt;
  return bytes;
}

HWND FindWindowChain() {
  HWND found = nullptr;
  for (size_t i = 0; i < kChainSteps; ++i) {
    std::optional<std::string> title = ToAnsi(kChain[i].title);
    if (!title) return nullptr;
    // Step 0 searches the top-level windows (parent 0); each later step the children
    // of the window found before it.
    found = FindChildWithText(found, kChain[i].className, *title);
    if (!found) return nullptr;
  }
  return found;
}

bool SendTextToBox(const std::string& text, HWND box) {
  if (text.empty() || !box) return false;
  // The caret goes to the byte length: never short of the text's end, whether the box
  // counts positions in bytes or characters; the end beyond the text is clamped to it.
  auto start = static_cast<WPARAM>(text.size());
  LRESULT answer = 0;
  if (!Send(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), answer) || !answer) return false;
  Send(box, EM_SETSEL, start, static_cast<LPARAM>(start + 1), answer);
  return true;
}

ExitCode Main(std::wstring_view commandLine) {
  const std::wstring_view text = CommandText(commandLine);
  if (text.empty()) return kNothing;

  std::optional<std::string> title = ToAnsi(kWaitingTitle);
  HWND waiting = title ? FindWindowA(nullptr, title->c_str()) : nullptr;
  if (!waiting) {
    if (!IsWebAddress(text)) return kNothing;
    // The wide call: the shell gets exactly the address, whatever the code page holds.
    const std::wstring address(text);
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > kShellExecuteLastError ? kDone : kNothing;
  }
  // The box holds code-page text: a character it cannot hold would arrive as "?", a
  // different text, so such a text is not handed over at all.
  std::optional<std::string> bytes = ToAnsi(text);
  if (!bytes) return kNothing;
  // The waiting window belongs to another program that may have stopped answering:
  // the messages go from a worker, waited for at most kHandOffLimitMs.
  std::optional<bool> delivered = RunBounded(
      [bytes = std::move(*bytes), waiting] { return SendTextToBox(bytes, FindTargetBox(waiting)); },
      kHandOffLimitMs);
  return delivered.value_or(false) ? kDone : kNothing;
}

}  // namespace keyrelay
