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

  // `chatWindow` and `name` are LoadMod's by-reference arguments; `name` receives what
  // the plug-in left in it.
  void LoadMod(HWND host, long chatWindow = 0, std::wstring* name = nullptr);
  void MoveMod(long widthTwips, long heightTwips);
  void UnloadMod();
  void CallFourth(const std::wstring& text);

 private:
  win::Variant Invoke(DISPID id, win::Variant* args, size_t count);
  win::Dispatch object_;
};

}  // namespace workbench
