#pragma once
// The host's side of a plug-in's form exports: finds the DLL that owns a form window
// in this process and asks it. Windows of other processes are never asked.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace controls {

// The form's description (one JSON object per line), or nothing when the window is
// not a form of a plug-in loaded in this process.
std::optional<std::wstring> DescribeForm(HWND form);

// Waits outstanding in the plug-in that owns the form window; 0 when it cannot tell.
long OutstandingWork(HWND form);

// The live-object counts of one loaded module that reports them.
struct ModuleCounts {
  std::wstring module;  // the file name, without its folder
  std::vector<long> counts;  // in the order of live::kKindNames
};
// Every module of this process that exports its live-object counts (the plug-ins,
// loaded or not), whether or not it has a form at the moment.
std::vector<ModuleCounts> LiveCountsOfModules();

}  // namespace controls
