#pragma once
// What the forms kit publishes on its windows for code in other modules (hosts,
// tests, accessibility tools): names as window properties and registered messages
// that a form answers.
#include <windows.h>

namespace controls {

// Window property on every named control window: a global atom holding its name.
inline constexpr wchar_t kNameProperty[] = L"PdControlName";
// Window property on every form window (value 1).
inline constexpr wchar_t kFormProperty[] = L"PdForm";

// Registered message a form answers with a description of its named controls, one
// JSON object per line. wParam: capacity of the buffer in characters; lParam: a
// wchar_t buffer or 0. Returns the length of the description without terminator; the
// buffer receives it when it is large enough.
inline UINT DescribeMessage() {
  static const UINT message = RegisterWindowMessageW(L"PdDescribeControls");
  return message;
}

// Registered message a form answers with the number of waits (network requests) that
// are outstanding in its module.
inline UINT OutstandingWorkMessage() {
  static const UINT message = RegisterWindowMessageW(L"PdOutstandingWork");
  return message;
}

}  // namespace controls
