#pragma once
// What the forms kit publishes on its windows for code in other modules (hosts,
// tests, accessibility tools): names as window properties, read-only markers. Nothing
// here carries a pointer: window properties and messages reach other processes, so
// descriptions go to hosts in the same process through the plug-in's exports.
#include <windows.h>

namespace controls {

// Window property on every named control window: a global atom holding its name.
inline constexpr wchar_t kNameProperty[] = L"PdControlName";
// Window property on every form window (value 1).
inline constexpr wchar_t kFormProperty[] = L"PdForm";

}  // namespace controls
