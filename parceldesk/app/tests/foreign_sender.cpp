// Acts as a hostile program elsewhere on the desktop would: it finds the forms of the
// workbench's plug-in and sends them the kit's registered messages with pointers of
// its choosing, and plants a bogus window procedure in the framed windows' property.
// Prints what it did; the workbench must outlive all of it.
#include <windows.h>

#include <cstdio>
#include <vector>

namespace {

struct Found {
  std::vector<HWND> forms;
  std::vector<HWND> framed;
};

BOOL CALLBACK Collect(HWND window, LPARAM context) {
  auto* found = reinterpret_cast<Found*>(context);
  if (GetPropW(window, L"PdForm")) found->forms.push_back(window);
  if (GetPropW(window, L"OrigProcAddr")) found->framed.push_back(window);
  return TRUE;
}

BOOL CALLBACK CollectTree(HWND window, LPARAM context) {
  Collect(window, context);
  EnumChildWindows(window, Collect, context);
  return TRUE;
}

Found FindTargets() {
  Found found;
  EnumWindows(CollectTree, reinterpret_cast<LPARAM>(&found));
  return found;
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
