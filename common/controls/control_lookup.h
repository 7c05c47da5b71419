#pragma once
// Finding named control windows from any module: reads the kit's name property.
#include <windows.h>

#include <string>
#include <vector>

namespace controls {

// The name carried by a control window, or empty.
std::wstring ControlName(HWND window);

// The first descendant of `root` (root included) that carries `name`, or null.
HWND FindControl(HWND root, const std::wstring& name);

// Every descendant of `root` that is a form of the kit.
std::vector<HWND> FindForms(HWND root);

}  // namespace controls
