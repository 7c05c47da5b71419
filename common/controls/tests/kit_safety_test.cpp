// The kit where the system calls it and where other programs can reach it: handlers
// that throw, window properties and messages sent by strangers, and what a user sees
// of the busy animation.
#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <new>
#include <stdexcept>

#include <gtest/gtest.h>

#include "border_color.h"
#include "boundary.h"
#include "form.h"
#include "form_exports.h"
#include "list_box.h"
#include "load_gif.h"
#include "picture_box.h"
#include "test_pump.h"
#include "text_box.h"
#include "timer.h"

namespace {

using namespace controls;

class ThrowingForm : public Form {
 public:
  ThrowingForm() : Form(L"ThrowingForm", L"test", 6000, 4000) {}
  bool throwOnResize = false;
  int resizes = 0;

 protected:
  void Form_Resize() override {
    ++resizes;
    if (throwOnResize) throw std::runtime_error("layout failed");
  }
};

using test_support::Pump;

[[noreturn]] void Fail(int kind) {
  if (kind == 0) throw std::runtime_error("handler failed");
  if (kind == 1) throw std::bad_alloc();
  throw 42;  // not even a std::exception
}

// Each way the system enters the kit, with a handler that throws: the exception stops
// at the entry, the message is still answered and the next event arrives as usual.
TEST(KitSafety, ExceptionsStopWhereTheSystemCalledUs) {
  ThrowingForm form;
  TextBox box(form, form.Hwnd(), L"Box", {0, 0, 1500, 300}, true);
  ListBox list(form, form.Hwnd(), L"List", {0, 400, 1500, 900}, true);
  list.AddItems({L"a", L"b"});
  Timer timer(10);

  struct Entry {
    const char* what;
    std::function<void(int kind)> arm;  // makes the handler throw this kind
    std::function<void()> enter;        // the system calls in
  };
  int calls = 0;
  const Entry entries[] = {
      {"list click from its notification",
       [&](int kind) { list.Click = [&calls, kind] { ++calls; Fail(kind); }; },
       [&] {
         SendMessageW(form.Hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.Hwnd()), LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(list.Hwnd()));
       }},
      {"key press in the subclass procedure",
       [&](int kind) { box.KeyPress = [&calls, kind](int&) { ++calls; Fail(kind); }; },
       [&] { SendMessageW(box.Hwnd(), WM_CHAR, L'x', 1); }},
      {"mouse up",
       [&](int kind) { box.MouseUp = [&calls, kind](int) { ++calls; Fail(kind); }; },
       [&] { SendMessageW(box.Hwnd(), WM_LBUTTONUP, 0, 0); }},
      {"form resize in the form's procedure",
       [&](int) { form.throwOnResize = true; },
       [&] {
         const int before = form.resizes;
         form.Move(0, 0, 6000 + static_cast<float>(calls * 150), 4000);
         calls += form.resizes - before;
       }},
      {"timer tick",
       [&](int kind) { timer.Tick = [&, kind] { ++calls; timer.SetEnabled(false); Fail(kind); }; },
       [&] {
         timer.SetEnabled(true);
         Pump(200);
       }},
  };
  for (const Entry& entry : entries) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(entry.what);
      entry.arm(kind);
      const long stopped = win::FaultsStopped();
      const int callsBefore = calls;
      entry.enter();
      EXPECT_EQ(calls, callsBefore + 1);
      EXPECT_EQ(win::FaultsStopped(), stopped + 1);
    }
  }
  // The controls still work.
  box.KeyPress = nullptr;
  box.SetText(L"");
  SendMessageW(box.Hwnd(), WM_CHAR, L'q', 1);
  EXPECT_EQ(box.Text(), L"q");
}

// Any program on the desktop can set a property on our windows: the frame must not call
// the procedure a stranger wrote there.
TEST(KitSafety, TheFrameCallsOnlyTheProcedureItKept) {
  ThrowingForm form;
  ListBox list(form, form.Hwnd(), L"List", {0, 0, 1500, 900}, true);
  list.AddItems({L"a", L"b", L"c"});
  SetBorderColor(list.Hwnd(), RGB(133, 133, 133));
  ASSERT_NE(GetPropW(list.Hwnd(), kOrigProcProperty), nullptr);
  SetPropW(list.Hwnd(), kOrigProcProperty, reinterpret_cast<HANDLE>(0x1234));
  EXPECT_EQ(SendMessageW(list.Hwnd(), LB_GETCOUNT, 0, 0), 3);
  InvalidateRect(list.Hwnd(), nullptr, TRUE);
  UpdateWindow(list.Hwnd());
  EXPECT_EQ(list.List(1), L"b");
}

// Registered messages cross processes: a form answers none that carries a pointer, and
// describes itself only to callers in its own process through the exports.
TEST(KitSafety, DescriptionsGoOnlyThroughTheExports) {
  ThrowingForm form;
  TextBox box(form, form.Hwnd(), L"Box", {0, 0, 1500, 300}, true);
  const UINT old = RegisterWindowMessageW(L"PdDescribeControls");
  // An address no one owns: a form that wrote there would not survive this.
  EXPECT_EQ(SendMessageW(form.Hwnd(), old, 1 << 20, static_cast<LPARAM>(0x1234)), 0);

  BSTR text = nullptr;
  ASSERT_EQ(PdDescribeForm(form.Hwnd(), &text), S_OK);
  const std::wstring description(text, SysStringLen(text));
  SysFreeString(text);
  EXPECT_EQ(description.find(L"{\"name\":\"ThrowingForm\""), 0u);
  EXPECT_NE(description.find(L"\"name\":\"Box\""), std::wstring::npos);

  struct Case {
    HWND window;
    HRESULT result;
  };
  const Case refused[] = {
      {box.Hwnd(), E_INVALIDARG},          // a window, but not a form
      {GetDesktopWindow(), E_INVALIDARG},  // not ours
      {reinterpret_cast<HWND>(0x1234), E_INVALIDARG},
      {nullptr, E_INVALIDARG},
  };
  for (const Case& c : refused) {
    BSTR none = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(PdDescribeForm(c.window, &none), c.result);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(PdDescribeForm(form.Hwnd(), nullptr), E_POINTER);
}

// The animation lies over the search bar, which was made before it: shown, it must be
// what the screen has at its place.
TEST(KitSafety, TheBusyAnimationComesAboveWhatLiesUnderIt) {
  ThrowingForm form;
  SetWindowPos(form.Hwnd(), HWND_TOP, 0, 0, 400, 300, SWP_SHOWWINDOW);
  PictureBox bar(form, form.Hwnd(), L"Bar", {30, 30, 4000, 420}, true);
  LoadGif busy(form, form.Hwnd(), L"Busy", {3000, 120, 240, 240}, false);
  busy.SetVisible(true);
  busy.SetGif(true);
  RECT place{};
  GetWindowRect(busy.Hwnd(), &place);
  POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  ScreenToClient(form.Hwnd(), &centre);
  EXPECT_EQ(ChildWindowFromPointEx(form.Hwnd(), centre, CWP_SKIPINVISIBLE), busy.Hwnd());
  // Hidden and shown again, it still comes above.
  busy.SetVisible(false);
  SetWindowPos(bar.Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  busy.SetVisible(true);
  EXPECT_EQ(ChildWindowFromPointEx(form.Hwnd(), centre, CWP_SKIPINVISIBLE), busy.Hwnd());
}

}  // namespace
