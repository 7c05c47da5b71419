/*
 * Turns the global atom a control keeps under the kit's name property back into text, and searches
 * window trees for it. FindControl and FindForms test the root themselves first, because
 * EnumChildWindows visits only descendants.
 */
#include "control_lookup.h"

#include "boundary.h"
#include "kit_protocol.h"

namespace controls {

std::wstring ControlName(HWND window) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(window, kNameProperty)));
  // No property, or a zero atom, means the window carries no name.
  if (atom == 0) return {};
  wchar_t buffer[256];
  const UINT length = GlobalGetAtomNameW(atom, buffer, 256);
  return std::wstring(buffer, length);
}

namespace {

struct Search {
  const std::wstring* name;
  HWND found;
};

// Returning FALSE stops the enumeration, so `found` keeps the first match in enumeration order.
BOOL CALLBACK MatchName(HWND window, LPARAM context) {
  return win::AtBoundary(FALSE, [&]() -> BOOL {
    auto* search = reinterpret_cast<Search*>(context);
    if (ControlName(window) == *search->name) {
      search->found = window;
      return FALSE;
    }
    return TRUE;
  });
}

BOOL CALLBACK CollectForms(HWND window, LPARAM context) {
  return win::AtBoundary(FALSE, [&]() -> BOOL {
    if (GetPropW(window, kFormProperty)) reinterpret_cast<std::vector<HWND>*>(context)->push_back(window);
    return TRUE;
  });
}

}  // namespace

HWND FindControl(HWND root, const std::wstring& name) {
  if (ControlName(root) == name) return root;
  Search search{&name, nullptr};
  EnumChildWindows(root, MatchName, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> FindForms(HWND root) {
  std::vector<HWND> forms;
  if (GetPropW(root, kFormProperty)) forms.push_back(root);
  EnumChildWindows(root, CollectForms, reinterpret_cast<LPARAM>(&forms));
  return forms;
}

}  // namespace controls
