#include "key_relay.h"

#include <shellapi.h>

#include <array>

#include "command_text.h"

namespace keyrelay {

namespace {

// The workbench's waiting window carries this title.
constexpr wchar_t kWaitingTitle[] = L"特殊授权等待中";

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

// True when the window's text is `text` (system code page, letter case aside). Asked
// of the window itself: a text box keeps its text apart from the caption the system's
// title search compares, so that search can take a full box for an empty one. Reads at
// most one byte more than `text` needs.
bool HasText(HWND window, const std::string& text) {
  // The length may be an upper bound (a Unicode window asked for bytes), never short.
  auto length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  if (text.empty()) return length == 0;
  if (length < static_cast<LRESULT>(text.size())) return false;
  std::string actual(text.size() + 2, '\0');
  auto copied = SendMessageA(window, WM_GETTEXT, actual.size(), reinterpret_cast<LPARAM>(actual.data()));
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

std::string ToAnsi(std::wstring_view text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

HWND FindWindowChain() {
  HWND found = nullptr;
  for (size_t i = 0; i < kChainSteps; ++i) {
    std::string title = ToAnsi(kChain[i].title);
    // Step 0 searches the top-level windows (parent 0); each later step the children
    // of the window found before it.
    found = FindChildWithText(found, kChain[i].className, title);
    if (!found) return nullptr;
  }
  return found;
}

bool SendTextToBox(const std::string& text, HWND box) {
  if (text.empty() || !box) return false;
  // The caret goes to the byte length: never short of the text's end, whether the box
  // counts positions in bytes or characters; the end beyond the text is clamped to it.
  auto start = static_cast<WPARAM>(text.size());
  if (!SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()))) return false;
  SendMessageA(box, EM_SETSEL, start, static_cast<LPARAM>(start + 1));
  return true;
}

ExitCode Main(std::wstring_view commandLine) {
  std::string text = ToAnsi(CommandText(commandLine));
  if (text.empty()) return kNothing;

  std::string title = ToAnsi(kWaitingTitle);
  HWND waiting = FindWindowA(nullptr, title.c_str());
  if (!waiting) {
    if (!IsWebAddress(text)) return kNothing;
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", text.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32 ? kDone : kNothing;
  }
  return SendTextToBox(text, FindTargetBox(waiting)) ? kDone : kNothing;
}

}  // namespace keyrelay
