/*
 * Registers the kit's panel window class on the first call, inside a static initializer that runs
 * once, and returns its name; the class uses the default window procedure and an arrow cursor.
 */
#include "panel_class.h"

#include "this_module.h"

namespace controls {

const wchar_t* PanelClass() {
  static const wchar_t* const name = [] {
    static constexpr wchar_t kName[] = L"PdPanel";
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof(cls);
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = win::ThisModule();
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = kName;
    RegisterClassExW(&cls);
    return kName;
  }();
  return name;
}

}  // namespace controls
