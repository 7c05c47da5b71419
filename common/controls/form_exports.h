#pragma once
// What a plug-in built on the forms kit offers hosts in its own process: a description
// of one of its forms and the number of its waits in progress. These are exports of
// the plug-in's DLL (listed in its .def file), reached with GetProcAddress on the
// module that owns the form's window; nothing travels through window messages, which
// any program on the desktop can send.
#include <windows.h>
#include <oaidl.h>

extern "C" {

// One JSON line for the form, then one per named control. S_OK with a new BSTR the
// caller frees; E_INVALIDARG when `form` is not a live form of this module; E_POINTER
// for a null `description`.
HRESULT PdDescribeForm(HWND form, BSTR* description);
using PdDescribeFormProc = HRESULT (*)(HWND, BSTR*);

// The number of network waits outstanding in this module.
long PdOutstandingWork();
using PdOutstandingWorkProc = long (*)();

// This module's live objects by kind, in the order of live::kKindNames: writes at most
// `capacity` counts and returns how many kinds there are; 0 in a build that does not
// count (a release).
long PdLiveCounts(long* counts, long capacity);
using PdLiveCountsProc = long (*)(long*, long);

}
