#pragma once
// The workbench's own window, which a plug-in docks into. It keeps the plug-in sized
// to its client area (MoveMod in twips) and dispatches messages with dialog-style
// keyboard navigation.
#include <windows.h>

#include <functional>
#include <string>

#include "window.h"

namespace workbench {

class HostWindow {
 public:
  HostWindow(const std::wstring& title, int clientWidth, int clientHeight);
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  HWND Hwnd() const { return window_.get(); }
  // Client size in twips.
  long WidthTwips() const;
  long HeightTwips() const;

  // Called with the client size in twips whenever the window changes size.
  std::function<void(long, long)> Resized;
  // Called when a person closes the window, before it goes.
  std::function<void()> Closing;

  // Dispatches every pending message; false once the window is closed.
  bool ProcessPending();
  // Runs until the window closes.
  void Run();

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Dispatch(MSG& message);
  win::Window window_;
  bool closed_ = false;
};

}  // namespace workbench
