// The forms kit over real windows: VB-style events, the border-colour subclassing, the
// busy animation and the liveness watch that nested loops rely on.
#include <windows.h>

#include <gtest/gtest.h>

#include "border_color.h"
#include "busy_strip.h"
#include "form.h"
#include "label.h"
#include "list_box.h"
#include "load_gif.h"
#include "picture_box.h"
#include "test_pump.h"
#include "text_box.h"
#include "twips.h"

namespace {

using namespace controls;

class TestForm : public Form {
 public:
  TestForm() : Form(L"TestForm", L"test", 6000, 4000) {}
};

using test_support::Pump;
using test_support::PumpUntil;

// The colour at a point of a window as the screen shows it.
COLORREF ShownPixel(HWND window, int x, int y) {
  HDC dc = GetWindowDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

TEST(Controls, SettingTextOrIndexRaisesTheEvents) {
  TestForm form;
  TextBox box(form, form.Hwnd(), L"Box", {0, 0, 1500, 300}, true);
  ListBox list(form, form.Hwnd(), L"List", {0, 400, 1500, 900}, true);
  int changes = 0, clicks = 0;
  box.Change = [&] { ++changes; };
  list.Click = [&] { ++clicks; };
  box.SetText(L"abc");
  list.AddItem(L"one");
  list.AddItem(L"two");
  list.SetListIndex(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.ListIndex(), 1);
}

TEST(Controls, BulkFilledListsKeepOrderAndBehaveAsBefore) {
  TestForm form;
  ListBox list(form, form.Hwnd(), L"List", {0, 0, 1500, 900}, true);
  controls::SetBorderColor(list.Hwnd(), RGB(133, 133, 133));
  ComboBox combo(form, form.Hwnd(), L"Combo", {0, 1000, 1500, 300}, true);
  int clicks = 0;
  list.Click = [&] { ++clicks; };
  list.AddItem(L"first");
  list.AddItems({L"申通快递", L"圆通速递", L"中通快递"});
  combo.AddItems({L"a", L"b"});
  EXPECT_EQ(list.ListCount(), 4);
  EXPECT_EQ(list.List(0), L"first");
  EXPECT_EQ(list.List(3), L"中通快递");
  EXPECT_EQ(combo.ListCount(), 2);
  EXPECT_EQ(combo.List(1), L"b");
  list.SetListIndex(2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.List(list.ListIndex()), L"圆通速递");
}

// Drawing is on again after a bulk fill: an entry added afterwards shows at once, with
// nothing else asking for a repaint. (The window style cannot tell: Wine keeps
// WS_VISIBLE while drawing is off.)
TEST(Controls, ABulkFilledListDrawsWhatIsAddedAfterwards) {
  TestForm form;
  ListBox list(form, form.Hwnd(), L"List", {0, 0, 3000, 2400}, true);
  ShowWindow(form.Hwnd(), SW_SHOWNA);
  list.AddItems({L"a", L"b"});
  UpdateWindow(form.Hwnd());
  RECT row{};
  ASSERT_NE(SendMessageW(list.Hwnd(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row)), LB_ERR);
  OffsetRect(&row, 0, row.bottom - row.top);
  // The third row is empty before the entry comes.
  POINT topLeft{row.left, row.top};
  MapWindowPoints(list.Hwnd(), nullptr, &topLeft, 1);
  RECT frame{};
  GetWindowRect(list.Hwnd(), &frame);
  const int x0 = topLeft.x - frame.left, y0 = topLeft.y - frame.top;
  const auto darkPixels = [&] {
    int dark = 0;
    for (int y = y0; y < y0 + (row.bottom - row.top); ++y) {
      for (int x = x0; x < x0 + 40; ++x) {
        const COLORREF c = ShownPixel(list.Hwnd(), x, y);
        if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 384) ++dark;
      }
    }
    return dark;
  };
  ASSERT_EQ(darkPixels(), 0) << "the list was not drawn (white) after the fill";
  list.AddItem(L"WWW");
  // Only the list's own repaint (no RedrawWindow, no UpdateWindow of ours) draws the text.
  EXPECT_TRUE(PumpUntil([&] { return darkPixels() > 0; })) << "the entry added after the fill never showed";
}

TEST(Controls, KeyPressCanSwallowOrReplaceAKey) {
  TestForm form;
  TextBox box(form, form.Hwnd(), L"Box", {0, 0, 1500, 300}, true);
  box.KeyPress = [](int& key) { key = key == 'x' ? 0 : key == 'a' ? 'A' : key; };
  for (wchar_t c : std::wstring(L"axb")) SendMessageW(box.Hwnd(), WM_CHAR, c, 1);
  EXPECT_EQ(box.Text(), L"Ab");
}

TEST(Controls, AutoSizeLabelTakesItsCaptionsSize) {
  TestForm form;
  Label label(form, form.Hwnd(), L"Tip", {30, 570, 630, 180}, true, true);
  label.SetCaption(L"a rather long caption for a label");
  const float longWidth = label.Width();
  label.SetCaption(L"ab");
  EXPECT_GT(longWidth, 630.0f);
  EXPECT_LT(label.Width(), longWidth);
  EXPECT_GT(label.Height(), 0.0f);
}

TEST(Controls, AWatchDiesWithItsFormEvenInsideAHandler) {
  auto form = std::make_unique<TestForm>();
  auto box = std::make_unique<TextBox>(*form, form->Hwnd(), L"Box", Placement{0, 0, 1500, 300}, true);
  bool aliveAfter = true;
  box->KeyPress = [&](int&) {
    const Watch watch = form->MakeWatch();
    // What a host's UnloadMod does while a request pumps messages.
    box.reset();
    form.reset();
    aliveAfter = watch.Alive();
  };
  HWND window = box->Hwnd();
  SendMessageW(window, WM_CHAR, 'a', 1);
  EXPECT_FALSE(aliveAfter);
  EXPECT_FALSE(IsWindow(window));
}

TEST(BorderColor, SubclassesOnceRecolorsAllAndRestoresOnDestroy) {
  TestForm form;
  ListBox a(form, form.Hwnd(), L"A", {0, 0, 1500, 1500}, true);
  PictureBox b(form, form.Hwnd(), L"B", {1600, 0, 1500, 1500}, true);
  const LONG_PTR originalA = GetWindowLongPtrW(a.Hwnd(), GWLP_WNDPROC);
  SetBorderColor(a.Hwnd(), RGB(133, 133, 133));
  const LONG_PTR framedA = GetWindowLongPtrW(a.Hwnd(), GWLP_WNDPROC);
  SetBorderColor(a.Hwnd(), RGB(10, 20, 30));
  EXPECT_EQ(GetWindowLongPtrW(a.Hwnd(), GWLP_WNDPROC), framedA);  // installed once
  EXPECT_NE(framedA, originalA);
  SetBorderColor(b.Hwnd(), RGB(200, 0, 0));
  EXPECT_EQ(BorderColor(), RGB(200, 0, 0));

  // Text passes through the subclass unchanged, also outside the ANSI code page.
  a.AddItem(L"한글 😀");
  EXPECT_EQ(a.List(0), L"한글 😀");

  ShowWindow(form.Hwnd(), SW_SHOWNA);
  UpdateWindow(form.Hwnd());
  SendMessageW(a.Hwnd(), WM_NULL, 0, 0);
  const COLORREF corner = ShownPixel(a.Hwnd(), 0, 0);
  ASSERT_NE(corner, CLR_INVALID) << "the frame's pixels cannot be read";
  EXPECT_EQ(corner, RGB(200, 0, 0));

  const HWND window = a.Hwnd();
  SendMessageW(window, WM_DESTROY, 0, 0);
  EXPECT_EQ(GetPropW(window, kOrigProcProperty), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), originalA);
}

TEST(LoadGif, KeepsOneFramesSizeAndResumesWhereItStopped) {
  TestForm form;
  LoadGif gif(form, form.Hwnd(), L"Busy", {7710, 120, 4800, 3600}, true);
  RECT area{};
  GetWindowRect(gif.Hwnd(), &area);
  EXPECT_EQ(area.right - area.left, 16);
  EXPECT_EQ(area.bottom - area.top, 16);
  gif.Move(0, 0, 3000, 3000);
  GetWindowRect(gif.Hwnd(), &area);
  EXPECT_EQ(area.right - area.left, 16);
  EXPECT_EQ(gif.Strip()->Width(), 176);
  EXPECT_EQ(gif.Strip()->Height(), 16);

  gif.SetGif(true);
  gif.SetGif(true);
  EXPECT_TRUE(gif.Gif());
  // Run past the first frames, so a restart at frame 0 cannot pass for going on.
  ASSERT_TRUE(PumpUntil([&] { return gif.FrameIndex() >= 3; }));
  gif.SetGif(false);
  const int afterRun = gif.FrameIndex();
  Pump(200);
  EXPECT_EQ(gif.FrameIndex(), afterRun);  // frozen
  gif.SetGif(true);
  EXPECT_EQ(gif.FrameIndex(), afterRun);
  ASSERT_TRUE(PumpUntil([&] { return gif.FrameIndex() != afterRun; }));
  EXPECT_EQ(gif.FrameIndex(), (afterRun + 1) % kBusyFrames);  // the very next frame
}

}  // namespace

namespace {

TEST(Picture, StretchedDrawingKeepsPixelsSharp) {
  // A 2 x 1 picture, black then white, drawn over 6 x 2 pixels: three columns of each,
  // with no grey where the two meet.
  const auto picture = controls::Picture::FromPixels(2, 1, {0x000000, 0xFFFFFF});
  const win::WindowDc screen(nullptr);
  win::MemoryDc dc(CreateCompatibleDC(screen.Get()));
  win::Bitmap target(CreateCompatibleBitmap(screen.Get(), 6, 2));
  win::SelectGuard select(dc.get(), target.get());
  picture->DrawStretched(dc.get(), 6, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(GetPixel(dc.get(), x, y) & 0xFFFFFF, x < 3 ? 0x000000u : 0xFFFFFFu) << x << "," << y;
    }
  }
}

}  // namespace
