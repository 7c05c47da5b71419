#pragma once
// Hands the command-line text to the workbench's waiting window, or opens it with the
// shell when that window is absent.
#include <windows.h>

#include <string>
#include <string_view>

namespace keyrelay {

// How a run ended, as the process's exit code: scripts tell a hand-off from a no-op.
enum ExitCode : int {
  kDone = 0,     // the text went into a box or the shell opened it
  kNothing = 1,  // empty command line, no box, or a text the shell may not open
};

// The whole run on the given command line (the program's name first).
ExitCode Main(std::wstring_view commandLine);

// The empty text box of a "ThunderRT6FormDC" waiting window; 0 when the chain breaks.
HWND FindWindowChain();

// Puts `text` (system code page) into the box and the caret after its last character.
// False when nothing was set: no text, no window, or the window refused it.
bool SendTextToBox(const std::string& text, HWND box);

// `text` in the system code page.
std::string ToAnsi(std::wstring_view text);

}  // namespace keyrelay
