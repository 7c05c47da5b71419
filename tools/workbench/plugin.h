#pragma once
// A plug-in created by programmatic identifier and driven through the host protocol:
// LoadMod, MoveMod, UnloadMod and its fourth method, by dispatch id.
#include <windows.h>

#include <string>

#include "dispatch.h"

namespace workbench {

class Plugin {
 public:
  // Throws win::ComError when the class is not registered or cannot be created.
  explicit Plugin(const std::wstring& progId);

  void LoadMod(HWND host);
  void MoveMod(long widthTwips, long heightTwips);
  void UnloadMod();
  void CallFourth(const std::wstring& text);

 private:
  win::Variant Invoke(DISPID id, win::Variant* args, size_t count);
  win::Dispatch object_;
};

}  // namespace workbench
