// Acts as a hostile program elsewhere on the desktop would: it finds the forms of the
// workbench's plug-in and sends them the kit's registered messages with pointers of
// its choosing, and plants a bogus window procedure in the framed windows' property.
// Prints what it did; the workbench must outlive all of it.
#include <windows.h>

#include <cstdio>
#include <map>
#include <vector>

#include "handle.h"

namespace {

struct Found {
  std::vector<HWND> forms;
  std::vector<HWND> framed;
};

// When the process that owns `window` started; zero for a process that has ended (its
// windows can outlive it for a moment) or cannot be asked.
ULONGLONG StartOfLiveOwner(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  win::Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
  if (!process || WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) return 0;
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return 0;
  return (static_cast<ULONGLONG>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

struct Search {
  std::map<ULONGLONG, Found> byOwner;  // by the owning process's start
};

BOOL CALLBACK Collect(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  const bool form = GetPropW(window, L"PdForm") != nullptr;
  const bool framed = GetPropW(window, L"OrigProcAddr") != nullptr;
  if (!form && !framed) return TRUE;
  const ULONGLONG start = StartOfLiveOwner(window);
  if (!start) return TRUE;
  Found& found = search->byOwner[start];
  if (form) found.forms.push_back(window);
  if (framed) found.framed.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectTree(HWND window, LPARAM context) {
  Collect(window, context);
  EnumChildWindows(window, Collect, context);
  return TRUE;
}

// The targets in the newest live process that shows a form: the workbench the test has
// just started, not one that is still ending or belongs to another run.
Found FindTargets() {
  Search search;
  EnumWindows(CollectTree, reinterpret_cast<LPARAM>(&search));
  for (auto owner = search.byOwner.rbegin(); owner != search.byOwner.rend(); ++owner) {
    if (!owner->second.forms.empty()) return owner->second;
  }
  return {};
}

}  // namespace

int main() {
  // The form is made first and its list and card are framed as it loads.
  Found found;
  for (int tries = 0; tries < 200 && (found.forms.empty() || found.framed.size() < 2); ++tries) {
    Sleep(50);
    found = FindTargets();
  }
  if (found.forms.empty()) {
    std::printf("no form found\n");
    return 2;
  }
  // Addresses nobody in the workbench owns.
  const LPARAM bogus[] = {0x1234, 0x7FFF0000, static_cast<LPARAM>(0xDEADBEE0u)};
  const wchar_t* messages[] = {L"PdDescribeControls", L"PdOutstandingWork"};
  for (HWND form : found.forms) {
    for (const wchar_t* name : messages) {
      const UINT message = RegisterWindowMessageW(name);
      for (LPARAM address : bogus) {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(form, message, 1 << 20, address, SMTO_ABORTIFHUNG, 2000, &result);
      }
    }
  }
  for (HWND window : found.framed) {
    SetPropW(window, L"OrigProcAddr", reinterpret_cast<HANDLE>(bogus[0]));
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), SMTO_ABORTIFHUNG, 2000, &result);
    InvalidateRect(window, nullptr, TRUE);
  }
  std::printf("sent to %zu forms, planted in %zu framed windows\n", found.forms.size(), found.framed.size());
  return 0;
}
