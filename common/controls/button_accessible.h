#pragma once
// What a screen reader or a UI-automation tool sees of an owner-drawn button: a push
// button with a name (its caption, or a name the form gives an icon button), whose
// state shows pressed and unavailable, and whose default action clicks it. The button
// answers WM_GETOBJECT for its client area with this object.
#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>

#include "com_ptr.h"

namespace controls {

// What the object reports, read from the button at each question.
struct AccessibleFacts {
  std::wstring name;
  bool pressed = false;
  bool unavailable = false;
  bool focused = false;
  bool hot = false;
};

class ButtonAccessible;

// Accessible objects of this module that clients still hold. Their code is in this
// library, so the library must stay loaded while any is held.
long AccessibleObjectsHeld();

// A link from the button to its accessible object. Clients may hold the object after
// the button is gone: the link's end disconnects it, and every question then fails.
class AccessibleLink {
 public:
  AccessibleLink(HWND window, std::function<AccessibleFacts()> facts, std::function<void()> press);
  ~AccessibleLink();
  AccessibleLink(const AccessibleLink&) = delete;
  AccessibleLink& operator=(const AccessibleLink&) = delete;

  // The answer to WM_GETOBJECT (`wParam`, `objectId`): the object for OBJID_CLIENT,
  // 0 for anything else (the system's own answer then applies).
  LRESULT Answer(WPARAM wParam, LPARAM objectId);

 private:
  win::ComPtr<ButtonAccessible> object_;
};

}  // namespace controls
