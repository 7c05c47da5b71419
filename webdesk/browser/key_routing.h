#pragma once
// Keys inside pages. The form lives in its host's message loop, which knows nothing of
// the browser control, so keystrokes for the control's windows would never reach the
// control's in-place object: no Tab between a page's fields, no Enter to submit, no
// clipboard keys. While a KeyRouting exists, a message hook on its thread hands every
// keyboard message meant for the browser's windows to Browser::TranslateAccelerator
// first; a message the browser takes is not dispatched again. The hook (on the
// user-interface thread, where forms live) is installed with the first routing and
// removed with the last.
#include <windows.h>

#include "browser.h"

namespace webdesk {

class KeyRouting {
 public:
  explicit KeyRouting(Browser& browser);
  ~KeyRouting();
  KeyRouting(const KeyRouting&) = delete;
  KeyRouting& operator=(const KeyRouting&) = delete;

 private:
  Browser* browser_;
};

// Whether the key hook is installed (some form is loaded).
bool KeyHookInstalled();

}  // namespace webdesk
