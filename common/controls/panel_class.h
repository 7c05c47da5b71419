#pragma once
// The plain window class behind the kit's own drawn controls (picture box, image,
// label, busy animation): they paint and react through their subclass.
#include <windows.h>

namespace controls {

// Registers the class once per module and returns its name.
const wchar_t* PanelClass();

}  // namespace controls
