#pragma once
// The host's side of a plug-in's form exports: finds the DLL that owns a form window
// in this process and asks it. Windows of other processes are never asked.
#include <windows.h>

#include <optional>
#include <string>

namespace controls {

// The form's description (one JSON object per line), or nothing when the window is
// not a form of a plug-in loaded in this process.
std::optional<std::wstring> DescribeForm(HWND form);

// Waits outstanding in the plug-in that owns the form window; 0 when it cannot tell.
long OutstandingWork(HWND form);

}  // namespace controls
