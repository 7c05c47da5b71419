#pragma once
// A PNG of a window as it shows on the screen.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace workbench {

// The window's pixels as the screen shows them (0x00RRGGBB, rows top to bottom);
// throws std::runtime_error when there is nothing to capture.
std::vector<std::uint32_t> ScreenPixels(HWND window, int& width, int& height);

// Writes the window's screen pixels to `path`; throws std::runtime_error on failure.
void SaveWindowShot(HWND window, const std::wstring& path);

}  // namespace workbench
