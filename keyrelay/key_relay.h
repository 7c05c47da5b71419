#pragma once
// Hands the command-line text to the workbench's waiting window, or opens it with the
// shell when that window is absent.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace keyrelay {

// How a run ended, as the process's exit code: scripts tell a hand-off from a no-op.
enum ExitCode : int {
  kDone = 0,     // the text went into a box or the shell opened it
  kNothing = 1,  // empty command line, no box, a text the box's code page cannot
                 // hold, a window that did not answer in time, or a text the shell
                 // may not open
};

// How long one message to the waiting window may take: a window busy for a few
// seconds still answers within it.
constexpr UINT kMessageLimitMs = 5000;
// How long the whole hand-off to the waiting window may take. A window that stops
// answering holds KeyRelay this long at most; the text may still land in its box if it
// recovers later.
constexpr DWORD kHandOffLimitMs = 10000;

// The whole run on the given command line (the program's name first).
ExitCode Main(std::wstring_view commandLine);

// The empty text box of a "ThunderRT6FormDC" waiting window; 0 when the chain breaks.
HWND FindWindowChain();

// Puts `text` (system code page) into the box and the caret after its last character.
// False when nothing was set: no text, no window, the window refused it or did not
// answer within kMessageLimitMs.
bool SendTextToBox(const std::string& text, HWND box);

// `text` in the system code page; nothing when the code page cannot hold every
// character (the conversion would put "?" or a look-alike in its place).
std::optional<std::string> ToAnsi(std::wstring_view text);

}  // namespace keyrelay
