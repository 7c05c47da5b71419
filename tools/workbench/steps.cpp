#include "steps.h"

#include <psapi.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "boundary.h"
#include "control_lookup.h"
#include "form_client.h"
#include "i_button.h"
#include "json_line.h"
#include "live_counts.h"
#include "screenshot.h"
#include "text_convert.h"
#include "twips.h"

namespace workbench {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

bool IsClass(HWND window, const wchar_t* name) { return lstrcmpiW(ClassOf(window).c_str(), name) == 0; }

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

POINT Centre(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return {client.right / 2, client.bottom / 2};
}

// Pointer places and distances are given in 96-dpi pixels, like the host's size, so a
// script reaches the same place of a form at every screen resolution.
LONG PixelsAcross(const std::wstring& text, const char* what) {
  return controls::ScreenPixelsX(static_cast<int>(ParseNumber(text, what)));
}
LONG PixelsDown(const std::wstring& text, const char* what) {
  return controls::ScreenPixelsY(static_cast<int>(ParseNumber(text, what)));
}

}  // namespace

StepRunner::StepRunner(HostWindow& host, Plugin& plugin, bool timings, std::function<void()> load)
    : host_(host), plugin_(plugin), timings_(timings), load_(std::move(load)), pointer_(host.Hwnd()) {}

// --hover NAME, --leave, --press NAME[:BUTTON], --release [NAME][:BUTTON],
// --keydown NAME:KEY, --keyup NAME:KEY; false for any other step.
bool StepRunner::RunPointerStep(const Step& step) {
  const std::wstring& a = step.argument;
  if (step.action == L"--hover") {
    pointer_.Hover(Control(a));
  } else if (step.action == L"--leave") {
    pointer_.Leave();
  } else if (step.action == L"--press" || step.action == L"--release") {
    const auto parts = Split(a, L':');
    if (parts.size() > 2) throw std::invalid_argument(win::ToUtf8(step.action) + " takes NAME[:BUTTON]");
    HWND control = parts[0].empty() ? nullptr : Control(parts[0]);
    const std::wstring button = parts.size() > 1 ? parts[1] : L"";
    if (step.action == L"--press") {
      if (!control) throw std::invalid_argument("--press needs a control name");
      pointer_.Press(control, button);
    } else {
      pointer_.Release(control, button);
    }
  } else if (step.action == L"--keydown" || step.action == L"--keyup") {
    const auto parts = Split(a, L':');
    if (parts.size() != 2) throw std::invalid_argument(win::ToUtf8(step.action) + " takes NAME:KEY");
    pointer_.Key(Control(parts[0]), parts[1], step.action == L"--keydown");
  } else {
    return false;
  }
  Settle();
  return true;
}

void StepRunner::Timing(const char* what, double milliseconds) {
  if (timings_) std::fprintf(stderr, "{\"timing\":\"%s\",\"ms\":%.3f}\n", what, milliseconds);
}

HWND StepRunner::Control(const std::wstring& name) const {
  HWND window = controls::FindControl(host_.Hwnd(), name);
  if (!window) throw std::invalid_argument("no control named " + win::ToUtf8(name));
  return window;
}

void StepRunner::Settle() { host_.ProcessPending(); }

void StepRunner::Run(const Step& step) {
  if (step.action == L"--after") {
    delay_ = ParseNumber(step.argument, "--after");
    return;
  }
  if (delay_ > 0) {
    RunLater(step, std::exchange(delay_, 0));
    return;
  }
  if (RunPointerStep(step)) return;
  const std::wstring& a = step.argument;
  const auto start = Clock::now();
  if (step.action == L"--call") {
    // Work the call starts and leaves running (a page the browser loads) is waited for,
    // for a while; work already running belongs to whoever started it.
    const bool settledBefore = Outstanding() == 0;
    plugin_.CallFourth(a);
    if (settledBefore) WaitUntilSettled(std::chrono::seconds(10));
  } else if (step.action == L"--move") {
    const auto parts = Split(a, L',');
    if (parts.size() != 2) throw std::invalid_argument("--move takes W,H");
    plugin_.MoveMod(ParseNumber(parts[0], "--move width"), ParseNumber(parts[1], "--move height"));
    Timing("MoveMod", MillisecondsSince(start));
  } else if (step.action == L"--unload") {
    plugin_.UnloadMod();
    Timing("UnloadMod", MillisecondsSince(start));
  } else if (step.action == L"--load") {
    load_();
    Timing("LoadMod", MillisecondsSince(start));
    plugin_.MoveMod(host_.WidthTwips(), host_.HeightTwips());
  } else if (step.action == L"--focus") {
    SetForegroundWindow(host_.Hwnd());
    focusTarget_ = Control(a);
    SetFocus(focusTarget_);
  } else if (step.action == L"--type") {
    Type(a);
  } else if (step.action == L"--key") {
    Key(a);
  } else if (step.action == L"--click") {
    Click(a, false);
    Timing("click", MillisecondsSince(start));
  } else if (step.action == L"--dblclick") {
    Click(a, true);
  } else if (step.action == L"--mouseup") {
    MouseUp(a);
  } else if (step.action == L"--drag") {
    Drag(a);
  } else if (step.action == L"--drag-form") {
    DragForm(a);
  } else if (step.action == L"--dblclick-form") {
    DoubleClickForm(a);
  } else if (step.action == L"--select") {
    Select(a);
  } else if (step.action == L"--wait") {
    Wait(ParseNumber(a, "--wait"));
  } else if (step.action == L"--idle") {
    Idle();
    Timing("idle", MillisecondsSince(start));
  } else if (step.action == L"--dump") {
    Dump();
  } else if (step.action == L"--counts") {
    Counts();
  } else if (step.action == L"--sample") {
    Sample(a);
  } else if (step.action == L"--shot") {
    Settle();
    RedrawWindow(host_.Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Wait(100);
    SaveWindowShot(host_.Hwnd(), a);
  }
  Settle();
}

StepRunner* StepRunner::later_ = nullptr;

// A host acts whenever its user does, also while the plug-in is busy in a wait of its
// own (a pick, a close): a timer runs the deferred step so it can land inside that wait.
void StepRunner::RunLater(const Step& step, long milliseconds) {
  if (later_) throw std::invalid_argument("only one --after step can wait at a time");
  later_ = this;
  laterStep_ = step;
  SetTimer(nullptr, 0, static_cast<UINT>(milliseconds), &StepRunner::RunLaterNow);
}

void CALLBACK StepRunner::RunLaterNow(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  StepRunner* runner = std::exchange(later_, nullptr);
  if (!runner) return;
  win::AtBoundary([runner] {
    try {
      runner->Run(runner->laterStep_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "workbench: deferred step failed: %s\n", e.what());
    }
  });
}

void StepRunner::PostChar(wchar_t c) {
  HWND focus = GetFocus();
  // Another program (a test running beside this one) may have taken the foreground:
  // the keys still go to the control this host gave the focus.
  if (!focus && focusTarget_ && IsWindow(focusTarget_)) focus = focusTarget_;
  if (!focus) throw std::runtime_error("no control has the focus");
  PostMessageW(focus, WM_CHAR, c, 1);
  Settle();
}

void StepRunner::Type(const std::wstring& text) {
  for (wchar_t c : text) {
    const auto start = Clock::now();
    PostChar(c);
    Timing("key", MillisecondsSince(start));
  }
}

void StepRunner::Key(const std::wstring& key) {
  if (key == L"enter") {
    PostChar(L'\r');
  } else if (key == L"space") {
    PostChar(L' ');
  } else if (key == L"tab") {
    // The dialog manager of the host's loop moves the focus on Tab.
    HWND focus = GetFocus();
    if (!focus && focusTarget_ && IsWindow(focusTarget_)) focus = focusTarget_;
    if (!focus) throw std::runtime_error("no control has the focus");
    PostMessageW(focus, WM_KEYDOWN, VK_TAB, 1);
    PostMessageW(focus, WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC0000001u));
    Settle();
  } else {
    throw std::invalid_argument("--key takes enter, space or tab, not " + win::ToUtf8(key));
  }
}

void StepRunner::Click(const std::wstring& target, bool twice) {
  const auto parts = Split(target, L':');
  HWND window = Control(parts[0]);
  const long entry = parts.size() > 1 ? ParseNumber(parts[1], "entry index") : -1;
  if (IsClass(window, L"ComboBox")) {
    if (entry >= 0) {
      // A pick from the drop-down list: selection, then the list's own notification.
      SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
      SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(window));
      Settle();
    }
    return;
  }
  POINT at = Centre(window);
  if (IsClass(window, L"ListBox") && entry >= 0) {
    RECT item{};
    if (SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&item)) == LB_ERR) {
      throw std::invalid_argument("the list has no entry " + std::to_string(entry));
    }
    SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(entry), 0);
    SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(entry), reinterpret_cast<LPARAM>(&item));
    at = {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  }
  if (IsClass(window, L"Button") && !twice) {
    SendMessageW(window, BM_CLICK, 0, 0);
    Settle();
    return;
  }
  // A self-drawn button looks for the cursor on itself, as under a person's click.
  if (IsClass(window, controls::IButton::kWindowClass)) pointer_.CursorTo(window, at);
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(at.x, at.y));
  PostMessageW(window, WM_LBUTTONUP, 0, Point(at.x, at.y));
  if (twice) {
    PostMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(at.x, at.y));
    PostMessageW(window, WM_LBUTTONUP, 0, Point(at.x, at.y));
  }
  Settle();
}

void StepRunner::MouseUp(const std::wstring& target) {
  const auto parts = Split(target, L':');
  if (parts.size() != 2) throw std::invalid_argument("--mouseup takes NAME:BUTTON");
  HWND window = Control(parts[0]);
  const std::wstring& button = parts[1];
  UINT message = WM_LBUTTONUP;
  if (button == L"right" || button == L"2") {
    message = WM_RBUTTONUP;
  } else if (button == L"middle" || button == L"4") {
    message = WM_MBUTTONUP;
  } else if (button != L"left" && button != L"1") {
    throw std::invalid_argument("--mouseup button is left, right or middle");
  }
  const POINT at = Centre(window);
  PostMessageW(window, message, 0, Point(at.x, at.y));
  Settle();
}

// A person's drag: the pointer rests on the start point, the left button goes down,
// the pointer moves by `by` and the button comes up. Every message is queued before any
// is handled, so a modal move loop that the press starts finds the rest in the queue;
// the cursor is placed before each, as a real pointer would be.
void StepRunner::PointerDrag(HWND window, POINT from, POINT by) {
  POINT screen = from;
  ClientToScreen(window, &screen);
  const POINT to{from.x + by.x, from.y + by.y};
  SetCursorPos(screen.x, screen.y);
  PostMessageW(window, WM_MOUSEMOVE, 0, Point(from.x, from.y));
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(from.x, from.y));
  // The hand trembles before it moves: a move that starts a drag loop of its own
  // leaves the real movement to that loop.
  PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, Point(from.x, from.y));
  SetCursorPos(screen.x + by.x, screen.y + by.y);
  PostMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, Point(to.x, to.y));
  PostMessageW(window, WM_LBUTTONUP, 0, Point(to.x, to.y));
  Settle();
}

void StepRunner::Drag(const std::wstring& target) {
  const auto parts = Split(target, L':');
  const auto by = parts.size() == 2 ? Split(parts[1], L',') : std::vector<std::wstring>{};
  if (by.size() != 2) throw std::invalid_argument("--drag takes NAME:DX,DY");
  HWND window = Control(parts[0]);
  PointerDrag(window, Centre(window),
              {PixelsAcross(by[0], "--drag DX"), PixelsDown(by[1], "--drag DY")});
}

void StepRunner::DragForm(const std::wstring& target) {
  const auto parts = Split(target, L':');
  const auto at = parts.size() == 2 ? Split(parts[0], L',') : std::vector<std::wstring>{};
  const auto by = parts.size() == 2 ? Split(parts[1], L',') : std::vector<std::wstring>{};
  if (at.size() != 2 || by.size() != 2) throw std::invalid_argument("--drag-form takes X,Y:DX,DY");
  const auto forms = controls::FindForms(host_.Hwnd());
  if (forms.empty()) throw std::runtime_error("no form is docked");
  PointerDrag(forms.front(),
              {PixelsAcross(at[0], "--drag-form X"), PixelsDown(at[1], "--drag-form Y")},
              {PixelsAcross(by[0], "--drag-form DX"), PixelsDown(by[1], "--drag-form DY")});
}

void StepRunner::DoubleClickForm(const std::wstring& target) {
  const auto at = Split(target, L',');
  if (at.size() != 2) throw std::invalid_argument("--dblclick-form takes X,Y");
  const auto forms = controls::FindForms(host_.Hwnd());
  if (forms.empty()) throw std::runtime_error("no form is docked");
  const LPARAM point = Point(static_cast<int>(PixelsAcross(at[0], "--dblclick-form X")),
                             static_cast<int>(PixelsDown(at[1], "--dblclick-form Y")));
  PostMessageW(forms.front(), WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(forms.front(), WM_LBUTTONUP, 0, point);
  PostMessageW(forms.front(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  PostMessageW(forms.front(), WM_LBUTTONUP, 0, point);
  Settle();
}

void StepRunner::Select(const std::wstring& target) {
  const auto parts = Split(target, L':');
  if (parts.size() != 3) throw std::invalid_argument("--select takes NAME:START:LENGTH");
  HWND window = Control(parts[0]);
  const long start = ParseNumber(parts[1], "selection start");
  const long length = ParseNumber(parts[2], "selection length");
  if (start < 0 || length < 0) throw std::invalid_argument("--select needs non-negative numbers");
  // A drag selects the text; the mouse-up at its end is what the box reacts to.
  SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(start), start + length);
  const POINT at = Centre(window);
  PostMessageW(window, WM_LBUTTONUP, 0, Point(at.x, at.y));
  Settle();
}

void StepRunner::Wait(long milliseconds) {
  const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
  while (Clock::now() < end) {
    if (!host_.ProcessPending()) return;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left > 0) MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

long StepRunner::Outstanding() const {
  long outstanding = 0;
  for (HWND form : controls::FindForms(host_.Hwnd())) outstanding += controls::OutstandingWork(form);
  return outstanding;
}

bool StepRunner::WaitUntilSettled(std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    Settle();
    if (Outstanding() == 0) return true;
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
  return false;
}

void StepRunner::Idle() {
  if (!WaitUntilSettled(std::chrono::seconds(60))) {
    throw std::runtime_error("requests still outstanding after 60 s");
  }
}

// What a person sees of a control: which named control the screen shows at its centre
// (another one may lie over it), and whether its pixels change within 200 ms (an
// animation plays). One JSON line on standard output.
void StepRunner::Sample(const std::wstring& name) {
  HWND window = Control(name);
  POINT centre = Centre(window);
  ClientToScreen(window, &centre);
  HWND under = WindowFromPoint(centre);
  std::wstring underName;
  for (HWND at = under; at && underName.empty(); at = GetParent(at)) underName = controls::ControlName(at);
  int width = 0, height = 0;
  const std::vector<std::uint32_t> before = ScreenPixels(window, width, height);
  Wait(200);
  const std::vector<std::uint32_t> after = ScreenPixels(window, width, height);
  controls::JsonLine line;
  line.Text("kind", L"sample").Text("name", name).Text("under", underName).Bool("changed", before != after);
  const std::string utf8 = win::ToUtf8(line.Str() + L"\n");
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

void StepRunner::Dump() {
  Settle();
  for (HWND form : controls::FindForms(host_.Hwnd())) {
    // Asked once per dump: controls report the events raised since the last one.
    const std::optional<std::wstring> text = controls::DescribeForm(form);
    if (!text) continue;
    const std::string utf8 = win::ToUtf8(*text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
  std::fflush(stdout);
}

// What the process holds now: its working set (and the milliseconds since the steps
// began, to time a stretch of them) and, for every module that counts its
// live objects (the plug-ins, docked or not), those counts. One JSON line per module on
// standard output; without such a module, one line with the working set alone.
void StepRunner::Counts() {
  Settle();
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  std::vector<controls::ModuleCounts> modules = controls::LiveCountsOfModules();
  if (modules.empty()) modules.push_back({});
  for (const controls::ModuleCounts& module : modules) {
    controls::JsonLine line;
    line.Text("kind", L"counts").Text("module", module.module)
        .Number("workingSet", static_cast<double>(memory.WorkingSetSize))
        .Number("ms", MillisecondsSince(started_));
    for (size_t i = 0; i < module.counts.size() && i < live::kKinds; ++i) {
      line.Number(live::kKindNames[i], static_cast<double>(module.counts[i]));
    }
    const std::string utf8 = win::ToUtf8(line.Str() + L"\n");
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  }
  std::fflush(stdout);
}

}  // namespace workbench
