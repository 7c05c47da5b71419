#pragma once
// Runs the workbench's scripted steps against the docked plug-in, the way a person
// would act on it: keys to the focused control, clicks on named controls.
#include <chrono>
#include <cstdio>
#include <functional>

#include "command_line.h"
#include "host_window.h"
#include "plugin.h"
#include "pointer_steps.h"

namespace workbench {

class StepRunner {
 public:
  // `load` runs LoadMod the way the workbench first did (--load).
  StepRunner(HostWindow& host, Plugin& plugin, bool timings, std::function<void()> load);

  // Throws std::exception with a message for the user when a step cannot run.
  void Run(const Step& step);

 private:
  HWND Control(const std::wstring& name) const;
  void Settle();
  void Type(const std::wstring& text);
  void PostChar(wchar_t c);
  void Key(const std::wstring& key);
  void Click(const std::wstring& target, bool twice);
  void MouseUp(const std::wstring& target);
  void Select(const std::wstring& target);
  void Wait(long milliseconds);
  void RunLater(const Step& step, long milliseconds);
  static void CALLBACK RunLaterNow(HWND, UINT, UINT_PTR timer, DWORD);
  void Drag(const std::wstring& target);
  void DragForm(const std::wstring& target);
  void DoubleClickForm(const std::wstring& target);
  void PointerDrag(HWND window, POINT from, POINT by);
  // Waits in progress in the docked forms' plug-ins.
  long Outstanding() const;
  // Pumps messages until nothing is outstanding; false when `limit` passed first.
  bool WaitUntilSettled(std::chrono::milliseconds limit);
  void Idle();
  void Dump();
  void Counts();
  void Sample(const std::wstring& name);
  void Timing(const char* what, double milliseconds);
  bool RunPointerStep(const Step& step);

  HostWindow& host_;
  Plugin& plugin_;
  // When the steps began: --counts reports the time since.
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  bool timings_;
  std::function<void()> load_;
  // The control the last --focus step gave the focus.
  HWND focusTarget_ = nullptr;
  Pointer pointer_;
  // Set by --after: the next step runs from a timer this many milliseconds later.
  long delay_ = 0;
  Step laterStep_;
  // The runner whose deferred step is pending (one at a time).
  static StepRunner* later_;
};

}  // namespace workbench
