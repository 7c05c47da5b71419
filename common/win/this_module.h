#pragma once
// The handle of the module this code is linked into (the DLL or EXE itself, not the
// process's main program): windows, classes and resources of ours are registered on it.
#include <windows.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace win {

// The linker places __ImageBase at the start of each module, so every binary that links
// this library gets its own base.
inline HINSTANCE ThisModule() { return reinterpret_cast<HINSTANCE>(&__ImageBase); }

}  // namespace win
