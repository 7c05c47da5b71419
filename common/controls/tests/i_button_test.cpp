// iButton on a real window: cutting a skin into frames, the looks a screenshot shows
// per state, the pointer through the real cursor, keys, design values, and the
// multi-line tooltip.
#include <windows.h>

#include <gtest/gtest.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com_ptr.h"
#include "form.h"
#include "frame_layout.h"
#include "i_button.h"
#include "json_line.h"
#include "more_line_tooltip.h"
#include "pixel_scaling.h"
#include "property_bag.h"
#include "test_pump.h"
#include "variant.h"

namespace {

using namespace controls;

// Frame colours of the test skins (0x00RRGGBB), one per frame, all distinct, so the
// frame on show is one pixel away.
constexpr std::uint32_t kFrameColours[10] = {0x102030, 0x20C040, 0x3040E0, 0x808080, 0xC0A010,
                                             0x50F0F0, 0xF05050, 0x606000, 0x00A0A0, 0x404040};

// GetPixel returns a COLORREF, which keeps red in the low byte. 0x102030 becomes
// RGB(0x10,0x20,0x30), which is 0x302010.
COLORREF AsColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// `frames` frames of `w` x `h` pixels side by side, each in its own colour.
PicturePtr Skin(int frames, int w = 100, int h = 40) {
  // x / w picks the frame for each column, so frame k is filled with kFrameColours[k]. `frames`
  // must not exceed the ten colours in that table.
  std::vector<std::uint32_t> pixels(static_cast<size_t>(frames * w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < frames * w; ++x) pixels[static_cast<size_t>(y * frames * w + x)] = kFrameColours[x / w];
  return Picture::FromPixels(frames * w, h, pixels);
}

// A form with a fixed name, title and size, shared by all the button tests.
class TestForm : public Form {
 public:
  TestForm() : Form(L"ButtonForm", L"button test", 6000, 4000) {}
};

using test_support::PumpPending;
using test_support::PumpUntil;

// The fixture gives each test a form docked in one shared stage window. Its log records the
// button's events as strings, in the order they arrive.
class ButtonTest : public ::testing::Test {
 protected:
  // One stage on screen for all these tests, topmost and away from the corner so the
  // cursor finds these windows and no other; each test docks a fresh form into it
  // (taking a shown top-level window down again is slow under Wine).
  static void SetUpTestSuite() {
    // A visible topmost popup at (200,150), 420 x 300. Any screen point inside it hits these
    // windows first when found with WindowFromPoint.
    stage = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"stage", WS_POPUP | WS_VISIBLE, 200, 150, 420, 300,
                            nullptr, nullptr, nullptr, nullptr);
  }
  // Runs once, after the last test of the suite.
  static void TearDownTestSuite() { DestroyWindow(stage); }
  // Each test gets the fixture's form docked into the stage and shown.
  void SetUp() override {
    form.Dock(stage);
    form.Show();
    // The pointer starts away from every button, so no test begins in the hover state.
    Away();
  }

  // Builds a button from a design bag holding the skin, style and caption. Each event handler is
  // wired to append its name to the log; mouse events add the button number, and key events add
  // the key code.
  std::unique_ptr<IButton> Make(PicturePtr skin, int style = 0, const std::wstring& caption = L"") {
    MemoryPropertyBag design({{L"BackPicture", skin}, {L"Style", std::int32_t{style}}, {L"Caption", caption}});
    auto button = std::make_unique<IButton>(form, form.Hwnd(), L"iButton1", Placement{600, 600, 1200, 450}, true);
    button->ReadProperties(design);
    button->MouseOver = [this] { log.push_back(L"MouseOver"); };
    button->MouseOut = [this] { log.push_back(L"MouseOut"); };
    button->Click = [this] { log.push_back(L"Click"); };
    // The tests expect 1 for the left button, 2 for the right and 4 for the middle.
    button->MouseDown = [this](short& b, short&, float&, float&) { log.push_back(L"MouseDown" + std::to_wstring(b)); };
    button->MouseUp = [this](short& b, short&, float&, float&) { log.push_back(L"MouseUp" + std::to_wstring(b)); };
    button->KeyDown = [this](short& k, short&) { log.push_back(L"KeyDown" + std::to_wstring(k)); };
    button->KeyUP = [this](short& k, short&) { log.push_back(L"KeyUP" + std::to_wstring(k)); };
    // The first show cuts the skin; the first tick, pointer away, settles the look.
    UpdateWindow(button->Hwnd());
    const IButton* b = button.get();
    // Waits until the first timer tick, with the pointer away, has stopped the hover timer. The
    // one MouseOut that tick raises is then wiped by the clear below.
    PumpUntil([b] { return !b->HoverTimerRunning(); });
    log.clear();
    return button;
  }

  // The colour the window shows at (x, y) of its client area.
  static COLORREF Shown(const IButton& button, int x = 1, int y = 1) {
    // Paints anything pending first, so the pixel read is not one from before the last change.
    UpdateWindow(button.Hwnd());
    const win::WindowDc dc(button.Hwnd());
    return GetPixel(dc.Get(), x, y) & 0xFFFFFF;
  }

  // The window's centre in screen coordinates, using integer halves.
  static POINT CentreOf(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
  }

  // The cursor to a screen point, and the move message to the window under it, the way
  // a person's mouse reaches it.
  static void PointerTo(POINT at) {
    // Moves the real cursor, so the button's own check of where the cursor is agrees with the
    // message below.
    SetCursorPos(at.x, at.y);
    // WindowFromPoint finds the topmost window at the point. For points on the stage, that is the
    // form or the button.
    if (HWND under = WindowFromPoint(at)) {
      POINT client = at;
      ScreenToClient(under, &client);
      // WM_MOUSEMOVE takes client coordinates, so the screen point is converted for the window
      // that receives it.
      PostMessageW(under, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    }
    // Dispatches the posted move before returning, so the caller sees its effect at once.
    PumpPending();
  }
  void Over(const IButton& button) { PointerTo(CentreOf(button.Hwnd())); }
  // (20,20) lies outside the stage, which starts at (200,150), so no button is under the pointer.
  void Away() { PointerTo({20, 20}); }

  static void Down(const IButton& button, UINT message = WM_LBUTTONDOWN) {
    // The press lands at client point (5,5), which is inside every button these tests make.
    SendMessageW(button.Hwnd(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(5, 5));
  }
  static void Up(const IButton& button, UINT message = WM_LBUTTONUP) {
    // With the capture taken, a release anywhere comes to the button.
    HWND target = GetCapture() ? GetCapture() : button.Hwnd();
    // Without a capture, the release goes to the button itself.
    SendMessageW(target, message, 0, MAKELPARAM(5, 5));
  }
  static void Click(const IButton& button) {
    Down(button);
    Up(button);
  }
  // Waits for the next tick of the hover timer.
  static bool NextTick(const IButton& button) {
    // A wait counts only when the tick count rises above the value taken here. It returns false if
    // PumpUntil gives up.
    const long before = button.TickCount();
    return PumpUntil([&] { return button.TickCount() > before; });
  }

  static HWND stage;
  TestForm form;
  std::vector<std::wstring> log;
};

// Set by SetUpTestSuite and shared by every test of the fixture.
HWND ButtonTest::stage = nullptr;

using Log = std::vector<std::wstring>;

// The expectations show frame width = skin width / 5 (push) or / 10 (toggle), rounded up, with
// height unchanged. For example, 503 / 5 = 100.6 gives 101, and 4 / 5 = 0.8 gives 1. A push button
// uses four frames and a toggle eight.
TEST(FrameLayout, CutsFiveOrTenFramesByTheSkinsPixels) {
  struct Case {
    int width, height, style;
    FrameLayout expected;
  } cases[] = {
      {500, 40, 0, {100, 40, 4}},    // push button: five frames wide, four used
      {1000, 40, 1, {100, 40, 8}},   // toggle: ten wide, eight used
      {1000, 40, 2, {100, 40, 8}},   // an odd style cuts like a toggle, never past the skin
      {1000, 40, -1, {100, 40, 4}},  // nor a negative count
      {503, 17, 0, {101, 17, 4}},    // 100.6 rounds up
      {4, 1, 0, {1, 1, 4}},
      {135, 22, 0, {27, 22, 4}},  // a caption button's face, at every screen resolution
  };
  for (const Case& c : cases) {
    // Each field is checked on its own, so a failure names the width and style that broke.
    const FrameLayout got = CutLayout(c.width, c.height, c.style);
    EXPECT_EQ(got.width, c.expected.width) << c.width << " style " << c.style;
    EXPECT_EQ(got.height, c.expected.height) << c.width << " style " << c.style;
    EXPECT_EQ(got.count, c.expected.count) << c.width << " style " << c.style;
  }
}

// One and a half: in units of 1/6, source pixels cover [0,3) and [3,6), and the middle target
// covers [2,4), one unit of each. Half of 255 is 127.5, which lround makes 128, or 0x80. Halving
// black and white gives the same 0x808080.
TEST(PixelScaling, EnlargesByAreaAveragingAndKeepsWholePixels) {
  constexpr std::uint32_t B = 0x000000, W = 0xFFFFFF;
  struct Case {
    const char* what;
    std::vector<std::uint32_t> pixels;
    int width, height, toWidth, toHeight;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"same size", {B, W, W, B}, 2, 2, 2, 2, {B, W, W, B}},
      {"twice: every pixel a 2 x 2 block", {B, W}, 2, 1, 4, 1, {B, B, W, W}},
      // 1.5 times: the middle pixel covers half of each, the edge stays at its place.
      {"one and a half", {B, W}, 2, 1, 3, 1, {B, 0x808080, W}},
      {"half: the mean of each pair", {B, W, 0xFF0000, 0xFF0000}, 4, 1, 2, 1, {0x808080, 0xFF0000}},
      {"each channel apart", {0x102030}, 1, 1, 2, 2, {0x102030, 0x102030, 0x102030, 0x102030}},
      {"mismatched pixels", {B, W, W}, 2, 2, 3, 3, {}},
  };
  // The mismatched case gives 3 pixels for a 2 x 2 picture, so ScalePixels returns an empty
  // vector.
  for (const Case& c : cases) {
    EXPECT_EQ(ScalePixels(c.pixels, c.width, c.height, c.toWidth, c.toHeight), c.expected) << c.what;
  }
}

// StateNow's cases show: disabled gives 3 whatever else holds; pressed gives 2 only with the
// pointer over; over alone gives 1; anything else gives 0.
TEST(FrameLayout, StateAndFrameFollowPointerButtonAndValue) {
  // enabled, left down, pointer over -> state
  EXPECT_EQ(StateNow(false, true, true), 3);
  // Held down but with the pointer away shows the normal look, 0, not the pressed one.
  EXPECT_EQ(StateNow(true, true, true), 2);
  EXPECT_EQ(StateNow(true, true, false), 0);
  EXPECT_EQ(StateNow(true, false, true), 1);
  EXPECT_EQ(StateNow(true, false, false), 0);
  // With a set value and the third flag true, the frame moves up four (2 becomes 6). Without the
  // flag it stays 2, and a value of 0 adds nothing.
  EXPECT_EQ(FrameIndex(2, 1, true), 6);
  EXPECT_EQ(FrameIndex(2, 1, false), 2);
  EXPECT_EQ(FrameIndex(3, 0, true), 3);
}

// An auto-sized button takes its frame's pixel size, whatever its placement said.
TEST_F(ButtonTest, AutoSizedPushButtonShowsEachStatesFrame) {
  auto button = Make(Skin(5, 100, 40));
  EXPECT_EQ(button->Frames().width, 100);
  EXPECT_EQ(button->Frames().height, 40);
  // 100 x 40 pixels gives 1500 x 600, so these sizes run 15 units to a pixel here.
  EXPECT_FLOAT_EQ(button->Width(), 1500.0f);
  EXPECT_FLOAT_EQ(button->Height(), 600.0f);
  RECT client{};
  GetClientRect(button->Hwnd(), &client);
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 40);
  // States 0 to 3 each show the frame of the same index on a push button.
  for (int state = 0; state < 4; ++state) {
    button->cMouseAction(state, true);
    EXPECT_EQ(button->FrameOnShow(), state);
    EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[state])) << "state " << state;
    // Both the corner (1,1) and (98,38) are checked, so the whole frame is shown, not a part of
    // one.
    EXPECT_EQ(Shown(*button, 98, 38), AsColorRef(kFrameColours[state])) << "state " << state;
  }
  // The persistent image holds the look too.
  const PicturePtr image = button->Image();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 100);
  EXPECT_EQ(image->Height(), 40);
  // Disabled shows frame 3. Enabling again returns to frame 0, because the pointer is away.
  button->SetEnabled(false);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[3]));
  button->SetEnabled(true);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[0]));
}

// Frames of 10 x 4 pixels on a 1200 x 450 placement. At 15 units a pixel that is 80 x 30 pixels,
// and the frame is stretched to fill it.
TEST_F(ButtonTest, WithoutAutoSizeTheFrameIsStretchedOverTheControl) {
  MemoryPropertyBag design({{L"BackPicture", Skin(5, 10, 4)}, {L"AutoSize", false}});
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
  button.ReadProperties(design);
  UpdateWindow(button.Hwnd());
  RECT client{};
  GetClientRect(button.Hwnd(), &client);
  // 80 = 1200 / 15, so without AutoSize the placement sets the size.
  EXPECT_EQ(client.right, 80);
  button.cMouseAction(1, true);
  // (79,29) is the far corner, so the stretched frame covers the whole client area.
  EXPECT_EQ(Shown(button, 79, 29), AsColorRef(kFrameColours[1]));
}

// ScalePixels(3 to 80) gives the expected row. In units of 1/240, pixel 26 covers [78,81): 2 units
// of black and 1 of white, so 255/3 = 85, or 0x555555.
TEST_F(ButtonTest, AButtonLargerThanItsFrameShowsTheFrameSmoothlyEnlarged) {
  // Five frames of three pixels, dark-light-dark, on a button of 80 x 30 pixels: the
  // edges fall inside screen pixels, which blend what they cover.
  const std::vector<std::uint32_t> frame = {0x000000, 0xFFFFFF, 0x000000};
  std::vector<std::uint32_t> skin;
  for (int i = 0; i < 5; ++i) skin.insert(skin.end(), frame.begin(), frame.end());
  MemoryPropertyBag design({{L"BackPicture", Picture::FromPixels(15, 1, skin)}, {L"AutoSize", false}});
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
  button.ReadProperties(design);
  UpdateWindow(button.Hwnd());
  button.cMouseAction(0, true);
  // The height goes from 1 to 30, so every row equals this one and row 15 stands for all.
  const std::vector<std::uint32_t> expected = ScalePixels(frame, 3, 1, 80, 30);
  for (int x = 0; x < 80; ++x) {
    const std::uint32_t want = expected[static_cast<size_t>(x)];
    // Every column is checked, so both blended edge pixels and both flat parts are covered.
    EXPECT_EQ(Shown(button, x, 15), AsColorRef(want)) << "x " << x;
  }
}

// A button without a skin shows no frame (-1) and draws only its caption on a white back.
TEST_F(ButtonTest, NoSkinDrawsOnlyTheCaptionAndPressedMovesItOnePixel) {
  auto button = Make(nullptr, 0, L"Go");
  EXPECT_EQ(button->FrameOnShow(), -1);
  // The caption's ink: the bounding box of every pixel that is not the back colour.
  auto inkBox = [&] {
    // The bounding box starts inverted (1000,1000,-1,-1), so any non-white pixel replaces it, and
    // an all-white face leaves left > right.
    UpdateWindow(button->Hwnd());
    const win::WindowDc dc(button->Hwnd());
    RECT box{1000, 1000, -1, -1};
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 80; ++x) {
        if ((GetPixel(dc.Get(), x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
        // Each non-white pixel of the 80 x 30 area widens the box. Its right and bottom are the
        // last inked pixels, inclusive.
        box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
               std::max<LONG>(box.bottom, y)};
      }
    }
    return box;
  };
  // State 0 with a forced repaint draws the normal caption.
  button->cMouseAction(0, true);
  const RECT normal = inkBox();
  ASSERT_LT(normal.left, normal.right) << "the caption is drawn";
  EXPECT_NEAR((normal.left + normal.right) / 2.0, 40.0, 2.0);  // centred
  EXPECT_NEAR((normal.top + normal.bottom) / 2.0, 15.0, 3.0);
  // State 2, pressed, should move all the ink one pixel right and one down.
  button->cMouseAction(2, true);
  const RECT pressed = inkBox();
  // All four edges are checked, so the caption moves as a whole rather than growing.
  EXPECT_EQ(pressed.left, normal.left + 1);
  EXPECT_EQ(pressed.top, normal.top + 1);
  EXPECT_EQ(pressed.right, normal.right + 1);
  EXPECT_EQ(pressed.bottom, normal.bottom + 1);
}

// Several moves over one button raise one MouseOver, and leaving it raises one MouseOut.
TEST_F(ButtonTest, HoverAndLeaveRaiseOneEventEachAndStopTheTimer) {
  auto button = Make(Skin(5));
  EXPECT_FALSE(button->HoverTimerRunning());
  Over(*button);
  // Six moves in all; the log at the end must still hold a single MouseOver.
  for (int i = 0; i < 5; ++i) Over(*button);
  EXPECT_TRUE(button->Hovering());
  EXPECT_TRUE(button->HoverTimerRunning());
  // Hovering shows frame 1, the hover look.
  EXPECT_EQ(button->FrameOnShow(), 1);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[1]));
  ASSERT_TRUE(NextTick(*button));
  // While the pointer stays over the button, a tick leaves the look alone.
  EXPECT_EQ(button->FrameOnShow(), 1);  // a tick over the button changes nothing
  Away();
  // Leaving is noticed by a tick, which then stops the timer, so the wait ends only after that
  // tick.
  ASSERT_TRUE(PumpUntil([&] { return !button->HoverTimerRunning(); }));
  EXPECT_EQ(button->FrameOnShow(), 0);
  EXPECT_FALSE(button->Hovering());
  EXPECT_EQ(log, (Log{L"MouseOver", L"MouseOut"}));
}

// Moves that change nothing repaint nothing, and a look is painted only when asked for.
TEST_F(ButtonTest, ManyMovesOverAHoveredButtonPaintNothing) {
  auto button = Make(Skin(5));
  Over(*button);
  const long paints = button->PaintCount();
  // A thousand moves at different points of the button, all while it is already hovered.
  for (int i = 0; i < 1000; ++i) SendMessageW(button->Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(i % 90, 5));
  EXPECT_EQ(button->PaintCount(), paints);
  // The same state with false for the second argument leaves the paint count alone.
  button->cMouseAction(1, false);
  EXPECT_EQ(button->PaintCount(), paints);
  // With true, the same state is painted once more.
  button->cMouseAction(1, true);
  EXPECT_EQ(button->PaintCount(), paints + 1);
}

// A toggle held down and released away from it neither clicks nor sets its value.
TEST_F(ButtonTest, PressMoveAwayAndReleaseEndsInTheNormalLook) {
  auto button = Make(Skin(10), 1);
  Over(*button);
  // Pressing takes the mouse capture, so the release comes back to the button wherever it happens.
  Down(*button);
  EXPECT_EQ(button->FrameOnShow(), 2);
  EXPECT_EQ(GetCapture(), button->Hwnd());
  Away();
  // While held, the next tick away from the button shows the normal look, 0, not pressed.
  ASSERT_TRUE(NextTick(*button));
  EXPECT_EQ(button->FrameOnShow(), 0);
  // Holding keeps the timer running even with the pointer away.
  EXPECT_TRUE(button->HoverTimerRunning());  // held: the timer keeps watching
  // Released with the capture taken: the capture ends, there is no Click, and the value stays
  // false.
  Up(*button);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(button->Value());
  EXPECT_EQ(button->FrameOnShow(), 0);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[0]));
  ASSERT_TRUE(PumpUntil([&] { return !button->HoverTimerRunning(); }));
  EXPECT_EQ(button->CurrentState(), 0);
  // The log has no Click; MouseOut comes last, from the tick after the release.
  EXPECT_EQ(log, (Log{L"MouseOver", L"MouseDown1", L"MouseUp1", L"MouseOut"}));
}

// Pressing, moving away and coming back shows pressed again within one tick.
TEST_F(ButtonTest, PressAwayAndBackShowsPressedWithinOneTick) {
  auto button = Make(Skin(5));
  Over(*button);
  Down(*button);
  Away();
  ASSERT_TRUE(NextTick(*button));
  EXPECT_EQ(button->FrameOnShow(), 0);
  // Back over the button while held: the tick shows frame 2.
  Over(*button);
  ASSERT_TRUE(NextTick(*button));
  EXPECT_EQ(button->FrameOnShow(), 2);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[2]));
  // Released over the button: Click follows MouseUp, and the look becomes the hover frame 1.
  Up(*button);
  EXPECT_EQ(button->FrameOnShow(), 1);
  // The order is MouseUp before Click.
  EXPECT_EQ(log, (Log{L"MouseOver", L"MouseDown1", L"MouseUp1", L"Click"}));
}

// A toggle's set value moves every look up four frames.
TEST_F(ButtonTest, ToggleSwitchesLookSetOnEachClick) {
  auto button = Make(Skin(10), 1);
  Over(*button);
  Click(*button);
  EXPECT_TRUE(button->Value());
  // Hover state 1 plus 4, because the click set the value.
  EXPECT_EQ(button->FrameOnShow(), 5);  // hover look of the set state
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[5]));
  // States 0 to 3 of the set value show frames 4 to 7.
  for (int state = 0; state < 4; ++state) {
    button->cMouseAction(state, true);
    EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[4 + state])) << state;
  }
  // A second click clears the value, giving the plain hover frame 1.
  Click(*button);
  EXPECT_FALSE(button->Value());
  EXPECT_EQ(button->FrameOnShow(), 1);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[1]));
}

// A push button never keeps a set value.
TEST_F(ButtonTest, ValueStaysFalseOnAPushButton) {
  auto button = Make(Skin(5));
  // A push button ignores SetValue(true).
  button->SetValue(true);
  EXPECT_FALSE(button->Value());
  Over(*button);
  Click(*button);
  EXPECT_FALSE(button->Value());
  auto toggle = Make(Skin(10), 1);
  toggle->SetValue(true);
  EXPECT_TRUE(toggle->Value());
  EXPECT_EQ(toggle->FrameOnShow(), 4);
  // Switching a set toggle to style 0 clears its value.
  toggle->SetStyle(0);  // a push button keeps no set value
  EXPECT_FALSE(toggle->Value());
}

// The right button raises MouseDown2 and MouseUp2 but no Click, no paint and no change of look.
TEST_F(ButtonTest, RightClickRaisesOnlyMouseDownAndUp) {
  auto button = Make(Skin(5));
  Over(*button);
  log.clear();
  const long paints = button->PaintCount();
  Down(*button, WM_RBUTTONDOWN);
  Up(*button, WM_RBUTTONUP);
  EXPECT_EQ(log, (Log{L"MouseDown2", L"MouseUp2"}));
  // The paint count is unchanged, so the right press drew no pressed frame.
  EXPECT_EQ(button->PaintCount(), paints);
  EXPECT_EQ(button->FrameOnShow(), 1);
}

// Enter clicks on key down. Space presses on key down and clicks on key up. Other keys only raise
// their key events.
TEST_F(ButtonTest, EnterClicksAtOnceAndSpaceClicksOnRelease) {
  auto button = Make(Skin(5));
  SetFocus(button->Hwnd());
  log.clear();
  // KeyDown is logged before Click.
  SendMessageW(button->Hwnd(), WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_EQ(log, (Log{L"KeyDown13", L"Click"}));
  log.clear();
  // Space down shows the pressed frame 2 but does not click yet.
  SendMessageW(button->Hwnd(), WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(button->FrameOnShow(), 2);
  EXPECT_EQ(log, (Log{L"KeyDown32"}));
  // The lParam of a key release: bits 31 and 30 set (key was down, now up) and a repeat count of
  // 1.
  SendMessageW(button->Hwnd(), WM_KEYUP, VK_SPACE, 0xC0000001);
  EXPECT_EQ(log, (Log{L"KeyDown32", L"KeyUP32", L"Click"}));
  EXPECT_EQ(button->FrameOnShow(), 0);
  log.clear();
  SendMessageW(button->Hwnd(), WM_KEYDOWN, 'A', 1);
  SendMessageW(button->Hwnd(), WM_KEYUP, 'A', 0xC0000001);
  EXPECT_EQ(log, (Log{L"KeyDown65", L"KeyUP65"}));
}

// Focus draws a dotted rectangle, and the next repaint of the look removes it.
TEST_F(ButtonTest, FocusDrawsTheFocusRectangleUntilTheNextPaint) {
  auto button = Make(Skin(5));
  // Pixels of the dotted rectangle along its top edge, 3 pixels in.
  auto dotted = [&] {
    UpdateWindow(button->Hwnd());
    const win::WindowDc dc(button->Hwnd());
    int changed = 0;
    // Counts pixels on row 3, from x 3 to 96, that differ from frame 0. A dotted line gives many;
    // a plain frame gives none.
    for (int x = 3; x < 97; ++x) changed += (GetPixel(dc.Get(), x, 3) & 0xFFFFFF) != AsColorRef(kFrameColours[0]);
    return changed;
  };
  EXPECT_EQ(dotted(), 0);
  SetFocus(button->Hwnd());
  ASSERT_EQ(GetFocus(), button->Hwnd());
  // More than 20 changed pixels means a dotted line was drawn.
  EXPECT_GT(dotted(), 20);
  EXPECT_EQ(Shown(*button, 1, 1), AsColorRef(kFrameColours[0]));
  // A forced repaint of state 0 draws the frame again, without the rectangle.
  button->cMouseAction(0, true);
  EXPECT_EQ(dotted(), 0);
}

// A left double click shows pressed, and losing the mouse capture ends a press without a click.
TEST_F(ButtonTest, DoubleClickShowsPressedAndLosingTheCaptureEndsAPress) {
  auto button = Make(Skin(5));
  button->DBClick = [this] { log.push_back(L"DBClick"); };
  Over(*button);
  Click(*button);
  log.clear();
  // The double-click message stands in for the second press: DBClick and the pressed frame 2.
  SendMessageW(button->Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(button->FrameOnShow(), 2);
  Up(*button);
  // The release after a double click raises MouseUp but no Click.
  EXPECT_EQ(log, (Log{L"DBClick", L"MouseUp1"}));  // the second release is no click
  EXPECT_EQ(button->FrameOnShow(), 1);

  // A press whose mouse another window takes (a menu, a message box) is over.
  Down(*button);
  EXPECT_EQ(button->FrameOnShow(), 2);
  // Another window taking the capture ends the press; the look returns to hover, 1.
  SetCapture(form.Hwnd());
  // The release that follows gives no Click, as checked at the end.
  EXPECT_EQ(button->FrameOnShow(), 1);
  ReleaseCapture();
  Up(*button);
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Click"), 0);
}

// Each of the three buttons raises DBClick on its double click. Only the left one shows pressed;
// the other two leave the hover frame 1.
TEST_F(ButtonTest, EveryDoubleClickRaisesDBClickAndOnlyTheLeftShowsPressed) {
  struct Case {
    UINT down, up, dbl;
    const wchar_t* number;
    int frameAfter;  // the left one presses; the others leave the hover look
  } cases[] = {{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, L"2", 1},
               {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, L"4", 1},
               {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, L"1", 2}};
  auto button = Make(Skin(5));
  button->DBClick = [this] { log.push_back(L"DBClick"); };
  Over(*button);
  for (const Case& c : cases) {
    // The message sequence of a double click: down, up, double click, up.
    Down(*button, c.down);
    Up(*button, c.up);
    log.clear();
    // The double-click message is sent with wParam 0 at (5,5), after a full press and release.
    SendMessageW(button->Hwnd(), c.dbl, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(log, Log{L"DBClick"}) << c.number;
    // The frame after the double click comes from frameAfter: 2 for the left button, 1 for the
    // others.
    EXPECT_EQ(button->FrameOnShow(), c.frameAfter) << c.number;
    Up(*button, c.up);
    EXPECT_EQ(log, (Log{L"DBClick", std::wstring(L"MouseUp") + c.number})) << c.number;
  }
}

// Disabled at once shows frame 3, and it stays so after the pointer leaves.
TEST_F(ButtonTest, ADisabledButtonKeepsItsLookWhenThePointerLeaves) {
  auto button = Make(Skin(5));
  Over(*button);
  ASSERT_TRUE(button->HoverTimerRunning());
  button->SetEnabled(false);
  // Disabling while hovered switches to frame 3 at once.
  EXPECT_EQ(button->FrameOnShow(), 3);
  Away();
  ASSERT_TRUE(PumpUntil([&] { return !button->HoverTimerRunning(); }));
  // The tick that notices the leave and stops the timer keeps the disabled frame.
  EXPECT_EQ(button->FrameOnShow(), 3);
  EXPECT_EQ(Shown(*button), AsColorRef(kFrameColours[3]));
  button->SetEnabled(true);
  EXPECT_EQ(button->FrameOnShow(), 0);
}

// The handler is set after ReadProperties but before the first paint, so this test catches the
// MouseOut that Make hides.
TEST_F(ButtonTest, TheFirstTickAfterTheFirstShowRaisesMouseOutOnceAndStops) {
  std::vector<std::wstring> events;
  MemoryPropertyBag design({{L"BackPicture", Skin(5)}});
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
  button.ReadProperties(design);
  button.MouseOut = [&] { events.emplace_back(L"MouseOut"); };
  // The hover timer already runs after ReadProperties, before any show.
  EXPECT_TRUE(button.HoverTimerRunning());
  UpdateWindow(button.Hwnd());
  ASSERT_TRUE(PumpUntil([&] { return !button.HoverTimerRunning(); }));
  EXPECT_EQ(events, Log{L"MouseOut"});
  EXPECT_EQ(button.FrameOnShow(), 0);
  EXPECT_EQ(Shown(button), AsColorRef(kFrameColours[0]));
  // Stopped: no tick comes and no second MouseOut.
  const long ticks = button.TickCount();
  // Dispatches whatever is queued. A stopped timer adds no tick.
  PumpPending();
  EXPECT_EQ(button.TickCount(), ticks);
  EXPECT_EQ(events, Log{L"MouseOut"});
}

// Steps, from unset: Enter down sets it (4); Space down presses (6); Space up clears it (0); Space
// down presses (2); Space up sets it (4); Enter down clears it (0); 'A' changes nothing.
TEST_F(ButtonTest, EnterAndSpaceToggleTheValueOfAToggleButton) {
  auto button = Make(Skin(10), 1);
  SetFocus(button->Hwnd());
  struct Step {
    UINT message;
    WPARAM key;
    bool value;
    int frame;
  } steps[] = {{WM_KEYDOWN, VK_RETURN, true, 4},  {WM_KEYUP, VK_RETURN, true, 4},
               {WM_KEYDOWN, VK_SPACE, true, 6},   {WM_KEYUP, VK_SPACE, false, 0},
               {WM_KEYDOWN, VK_SPACE, false, 2},  {WM_KEYUP, VK_SPACE, true, 4},
               {WM_KEYDOWN, VK_RETURN, false, 0}, {WM_KEYDOWN, 'A', false, 0}};
  int index = 0;
  for (const Step& step : steps) {
    // Key releases carry 0xC0000001 (previous state down, transition up); presses carry a repeat
    // count of 1.
    SendMessageW(button->Hwnd(), step.message, step.key, step.message == WM_KEYUP ? 0xC0000001 : 1);
    EXPECT_EQ(button->Value(), step.value) << index;
    EXPECT_EQ(button->FrameOnShow(), step.frame) << index;
    ++index;
  }
  // Four clicks: two from Enter down and two from Space up.
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Click"), 4);
}

TEST_F(ButtonTest, AResizeSnapsBackToTheFrameSizeOnlyWithAutoSize) {
  auto button = Make(Skin(5));
  const auto pixels = [&] {
    RECT area{};
    GetWindowRect(button->Hwnd(), &area);
    return SIZE{area.right - area.left, area.bottom - area.top};
  };
  const SIZE framed = pixels();
  // The container sizes it, as a form's layout does.
  button->Move(button->Left(), button->Top(), 3000, 900);
  // With AutoSize on, the move snaps back to the frame's 1500 x 600, and the pixels equal the
  // frame size.
  EXPECT_FLOAT_EQ(button->Width(), 1500.0f);
  EXPECT_FLOAT_EQ(button->Height(), 600.0f);
  EXPECT_EQ(pixels().cx, framed.cx);
  EXPECT_EQ(pixels().cy, framed.cy);
  // Without AutoSize, the same move keeps its 3000 x 900.
  button->SetAutoSize(false);
  button->Move(button->Left(), button->Top(), 3000, 900);
  EXPECT_FLOAT_EQ(button->Width(), 3000.0f);
  EXPECT_GT(pixels().cx, framed.cx);
  EXPECT_GT(pixels().cy, framed.cy);
}

// Each frame: the left half in the mask colour, the right half solid.
PicturePtr HalfSeeThroughSkin() {
  std::vector<std::uint32_t> pixels(500 * 40);
  // x % 100 < 50 puts the mask colour 0xFF00FF in the left half of each of the five 100-wide
  // frames.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 500; ++x) pixels[static_cast<size_t>(y * 500 + x)] = x % 100 < 50 ? 0xFF00FF : 0x2040A0;
  return Picture::FromPixels(500, 40, pixels);
}

// A mask built from the stretched image at 3000 x 300 (200 x 20 pixels) must match the window, not
// the 100 x 40 frame.
TEST_F(ButtonTest, WithoutAutoSizeTheMaskIsTheStretchedImage) {
  MemoryPropertyBag design(
      {{L"BackPicture", HalfSeeThroughSkin()}, {L"cBackStyle", std::int32_t{0}}, {L"AutoSize", false}});
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 3000, 300}, true);
  button.ReadProperties(design);
  UpdateWindow(button.Hwnd());
  RECT area{};
  GetWindowRect(button.Hwnd(), &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // A window of 100 pixels would mean the frame's size was used, not the stretched one.
  ASSERT_NE(width, 100);  // not the frame's own size
  // The mask is what the surface shows, at the control's size, not the frame.
  ASSERT_NE(button.MaskPicture(), nullptr);
  // Both sides of the mask must equal the window size.
  EXPECT_EQ(button.MaskPicture()->Width(), width);
  EXPECT_EQ(button.MaskPicture()->Height(), height);
  const int middle = area.top + height / 2;
  // A quarter of the way across lies in the see-through half, so the point finds the form; three
  // quarters finds the button.
  EXPECT_EQ(WindowFromPoint({area.left + width / 4, middle}), form.Hwnd());
  EXPECT_EQ(WindowFromPoint({area.left + width * 3 / 4, middle}), button.Hwnd());
}

// Changing cBackStyle to 1 drops the mask only when the back colour is exactly black; RGB(0,0,1)
// and white keep it.
TEST_F(ButtonTest, SettingTheBackStyleClearsTheMaskOnABlackBackground) {
  struct Case {
    COLORREF back;
    bool maskKept;
  } cases[] = {{RGB(0, 0, 0), false}, {RGB(255, 255, 255), true}, {RGB(0, 0, 1), true}};
  for (const Case& c : cases) {
    MemoryPropertyBag design({{L"BackPicture", HalfSeeThroughSkin()}, {L"cBackStyle", std::int32_t{0}}});
    IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
    button.ReadProperties(design);
    button.SetBackColor(c.back);
    UpdateWindow(button.Hwnd());
    ASSERT_NE(button.MaskPicture(), nullptr);
    // The mask existed before this set, as asserted above, so only the set can remove it.
    button.SetcBackStyle(1);
    EXPECT_EQ(button.MaskPicture() != nullptr, c.maskKept) << c.back;
  }
}

// What a screen reader reads of `button` through the system's accessibility calls.
struct Reading {
  // Left at E_FAIL when no accessible object was found, so an unreached reading reports failure.
  HRESULT found = E_FAIL;
  long role = 0;
  std::wstring name;
  long state = 0;
};

// Asks for the window's client accessible object and reads its role, name and state.
Reading Read(HWND button) {
  Reading reading;
  win::ComPtr<IAccessible> accessible;
  // A failed lookup returns at once with `found` set, and nothing else is read.
  reading.found = AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             accessible.PutVoid());
  if (FAILED(reading.found)) return reading;
  // CHILDID_SELF in a VT_I4 VARIANT asks about the object itself, not one of its children.
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  win::Variant role, state;
  // Role and state are taken only when they come back as VT_I4.
  if (SUCCEEDED(accessible->get_accRole(self, role.Get())) && role.Type() == VT_I4) reading.role = role.Get()->lVal;
  win::Bstr name;
  // The name is taken only on S_OK; S_FALSE means the object has no name.
  if (accessible->get_accName(self, name.Put()) == S_OK) reading.name = name.Text();
  if (SUCCEEDED(accessible->get_accState(self, state.Get())) && state.Type() == VT_I4) {
    reading.state = state.Get()->lVal;
  }
  return reading;
}

// A toggle reads as a push button whose name, pressed bit and unavailable bit follow the button.
TEST_F(ButtonTest, ScreenReadersFindANamedPushButtonWithItsState) {
  // COM must be started on this thread before AccessibleObjectFromWindow. The inner scope releases
  // the button and the kept object before CoUninitialize.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    // Style 1 (toggle), so a click leaves a pressed state that can be read.
    auto button = Make(Skin(10), 1, L"查询");
    Over(*button);
    Reading now = Read(button->Hwnd());
    ASSERT_EQ(now.found, S_OK);
    EXPECT_EQ(now.role, ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(now.name, L"查询");
    EXPECT_EQ(now.state & (STATE_SYSTEM_PRESSED | STATE_SYSTEM_UNAVAILABLE), 0);

    // An icon button's name comes from its form; the caption stays as drawn.
    button->SetAccessibleName(L"最小化");
    // The accessible name changes while Caption() keeps the drawn text.
    EXPECT_EQ(Read(button->Hwnd()).name, L"最小化");
    EXPECT_EQ(button->Caption(), L"查询");

    // Each action is followed by a fresh reading, checking only the pressed and unavailable bits.
    struct Case {
      std::function<void()> act;
      long pressed, unavailable;
    } cases[] = {
        {[&] { Down(*button); }, STATE_SYSTEM_PRESSED, 0},
        {[&] { Up(*button); }, STATE_SYSTEM_PRESSED, 0},  // the click set the toggle: it reads as pressed
        {[&] { button->SetValue(false); }, 0, 0},
        {[&] { button->SetValue(true); }, STATE_SYSTEM_PRESSED, 0},
        {[&] { button->SetValue(false); }, 0, 0},
        {[&] { button->SetEnabled(false); }, 0, STATE_SYSTEM_UNAVAILABLE},
        {[&] { button->SetEnabled(true); }, 0, 0},
    };
    int index = 0;
    for (const Case& c : cases) {
      // The actions run in order, so each case starts from the state the previous one left.
      c.act();
      const long state = Read(button->Hwnd()).state;
      EXPECT_EQ(state & STATE_SYSTEM_PRESSED, c.pressed) << index;
      EXPECT_EQ(state & STATE_SYSTEM_UNAVAILABLE, c.unavailable) << index;
      ++index;
    }

    // Its default action clicks it; a client that keeps the object past the button
    // gets failures, not a crash.
    win::ComPtr<IAccessible> kept;
    // A second object, kept past the button's life to test what happens after it is destroyed.
    ASSERT_EQ(AccessibleObjectFromWindow(button->Hwnd(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         kept.PutVoid()),
              S_OK);
    // Again CHILDID_SELF, to act on the button itself.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    log.clear();
    // The default action raises one Click and sets the toggle, whose value the last
    // SetValue(false) had cleared.
    EXPECT_EQ(kept->accDoDefaultAction(self), S_OK);
    EXPECT_EQ(log, Log{L"Click"});
    EXPECT_TRUE(button->Value());
    // Destroys the button while `kept` still holds its accessible object.
    button.reset();
    win::Bstr name;
    // Calls through the kept object must now fail.
    EXPECT_TRUE(FAILED(kept->get_accName(self, name.Put())));
  }
  CoUninitialize();
}

// A form that is never shown: ReadProperties stores the skin but does not cut it, while
// SetBackPicture cuts at once.
TEST_F(ButtonTest, DesignValuesAreCutAtTheFirstShowAndASetCutsAtOnce) {
  TestForm hidden;  // never shown
  MemoryPropertyBag design({{L"BackPicture", Skin(5)}});
  IButton button(hidden, hidden.Hwnd(), L"iButton1", {0, 0, 360, 360}, true);
  button.ReadProperties(design);
  // No frame is shown yet, and the placement's 360 stays.
  EXPECT_EQ(button.FrameOnShow(), -1);
  EXPECT_FLOAT_EQ(button.Width(), 360.0f);
  // 24-pixel frames at 15 units a pixel give 360, so the width is unchanged after the cut.
  button.SetBackPicture(Skin(5, 24, 24));
  EXPECT_EQ(button.FrameOnShow(), 0);
  EXPECT_EQ(button.Frames().width, 24);
  EXPECT_FLOAT_EQ(button.Width(), 360.0f);
  // With AutoSize off, a move sets the size freely.
  button.SetAutoSize(false);
  button.Move(0, 0, 900, 300);
  EXPECT_FLOAT_EQ(button.Width(), 900.0f);  // only AutoSize holds the skin's size
  // Turning AutoSize back on returns to the frame's 360 at once.
  button.SetAutoSize(true);
  EXPECT_FLOAT_EQ(button.Width(), 360.0f);
}

// cBackStyle 0 lets clicks pass through the mask-coloured half of the frame; cBackStyle 1 makes
// the whole face hit.
TEST_F(ButtonTest, TransparentButtonLetsTheMaskColourThrough) {
  // Each frame: the left half in the mask colour, the right half solid.
  std::vector<std::uint32_t> pixels(500 * 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 500; ++x) pixels[static_cast<size_t>(y * 500 + x)] = x % 100 < 50 ? 0xFF00FF : 0x2040A0;
  MemoryPropertyBag design({{L"BackPicture", Picture::FromPixels(500, 40, pixels)}, {L"cBackStyle", std::int32_t{0}}});
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
  button.ReadProperties(design);
  UpdateWindow(button.Hwnd());
  RECT area{};
  GetWindowRect(button.Hwnd(), &area);
  // 10 pixels in lies in the mask half (x < 50), so the form is under the point; at 80 the solid
  // half belongs to the button.
  EXPECT_EQ(WindowFromPoint({area.left + 10, area.top + 20}), form.Hwnd());
  EXPECT_EQ(WindowFromPoint({area.left + 80, area.top + 20}), button.Hwnd());
  // With cBackStyle 1 the mask half belongs to the button too.
  button.SetcBackStyle(1);
  EXPECT_EQ(WindowFromPoint({area.left + 10, area.top + 20}), button.Hwnd());
}

// Every setter reports its property's name in the call order, except SetValue.
TEST_F(ButtonTest, EverySetButValueReportsItsName) {
  auto button = Make(Skin(5));
  std::vector<std::wstring> changed;
  button->PropertyChanged = [&](const wchar_t* name) { changed.emplace_back(name); };
  button->SetBackPicture(Skin(5));
  button->SetEnabled(true);
  button->SetcBackStyle(1);
  button->SetCaption(L"x");
  button->SetStyle(0);
  button->SetAutoSize(true);
  button->SetcForeColor(RGB(1, 2, 3));
  button->SetcFont(FontSpec{L"Arial", 12, true});
  button->SetcDrawMode(R2_COPYPEN);
  // SetValue reports nothing, so the expected list ends at cDrawMode.
  button->SetValue(true);
  EXPECT_EQ(changed, (std::vector<std::wstring>{L"BackPicture", L"Enabled", L"cBackStyle", L"Caption", L"Style",
                                                L"AutoSize", L"cForeColor", L"cFont", L"cDrawMode"}));
}

// Reading and writing each follow a fixed key order, and the two orders differ. Defaults are left
// out when saved.
TEST_F(ButtonTest, DesignValuesReadAndWriteInTheirOrderWithDefaults) {
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
  MemoryPropertyBag empty;
  button.ReadProperties(empty);
  // An empty bag still reads every key, in this order, and each gets its fallback.
  EXPECT_EQ(empty.ReadOrder(), (std::vector<std::wstring>{L"BackPicture", L"Enabled", L"cBackStyle", L"Caption",
                                                          L"Style", L"AutoSize", L"cForeColor", L"cFont", L"cDrawMode"}));
  EXPECT_EQ(button.BackPicture(), nullptr);
  EXPECT_TRUE(button.Enabled());
  EXPECT_EQ(button.cBackStyle(), 1);
  EXPECT_EQ(button.Style(), 0);
  EXPECT_TRUE(button.AutoSize());

  MemoryPropertyBag saved;
  button.WriteProperties(saved);
  // The write order differs from the read order: Style comes before cBackStyle, and the three
  // surface values come last.
  EXPECT_EQ(saved.WriteOrder(), (std::vector<std::wstring>{L"BackPicture", L"Enabled", L"Style", L"cBackStyle",
                                                           L"Caption", L"AutoSize", L"cFont", L"cDrawMode", L"cForeColor"}));
  // Defaults are left out; the surface's own values are always written.
  for (const wchar_t* key : {L"BackPicture", L"Enabled", L"Style", L"cBackStyle", L"Caption", L"AutoSize"}) {
    // The first six match their defaults, so Write erases them.
    EXPECT_FALSE(saved.Has(key)) << key;
  }
  // These three are written even when unchanged.
  for (const wchar_t* key : {L"cFont", L"cDrawMode", L"cForeColor"}) EXPECT_TRUE(saved.Has(key)) << key;

  // A round trip keeps every value; a value of the wrong kind reads as the default.
  MemoryPropertyBag design({{L"Enabled", false}, {L"Caption", std::wstring(L"搜索")}, {L"Style", std::int32_t{1}},
                            {L"AutoSize", std::wstring(L"yes")}, {L"cForeColor", std::int32_t{0x0000FF}},
                            {L"cFont", FontSpec{L"Arial", 11, true}}, {L"cDrawMode", std::int32_t{R2_XORPEN}}});
  // AutoSize holds a string, the wrong kind, so it reads as the default true and is left out when
  // saved again.
  button.ReadProperties(design);
  MemoryPropertyBag again;
  button.WriteProperties(again);
  EXPECT_EQ(std::get<bool>(again.Get(L"Enabled")), false);
  EXPECT_EQ(std::get<std::wstring>(again.Get(L"Caption")), L"搜索");
  EXPECT_EQ(std::get<std::int32_t>(again.Get(L"Style")), 1);
  // Back at its default, AutoSize is not written.
  EXPECT_FALSE(again.Has(L"AutoSize"));
  EXPECT_EQ(std::get<std::int32_t>(again.Get(L"cForeColor")), 0x0000FF);
  EXPECT_EQ(std::get<FontSpec>(again.Get(L"cFont")), (FontSpec{L"Arial", 11, true}));
  EXPECT_EQ(std::get<std::int32_t>(again.Get(L"cDrawMode")), R2_XORPEN);
}

// The description lists the current look and the events since the last description, which then
// start over.
TEST_F(ButtonTest, DescriptionCarriesTheLookAndTheEventsSinceTheLastOne) {
  auto button = Make(Skin(5), 0, L"Go");
  Over(*button);
  JsonLine first;
  button->Describe(first);
  const std::wstring text = first.Str();
  // The kind, state 1, frame 1, hover and caption all come from the hovered push button.
  EXPECT_NE(text.find(L"\"kind\":\"ibutton\""), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\"state\":1"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\"frame\":1"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\"hover\":true"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"\"caption\":\"Go\""), std::wstring::npos) << text;
  // Over's move raises MouseMove, then MouseOver, in that order.
  EXPECT_NE(text.find(L"\"MouseMove\",\"MouseOver\""), std::wstring::npos) << text;
  JsonLine second;
  button->Describe(second);
  // The second description, with nothing new, carries an empty events list.
  EXPECT_NE(second.Str().find(L"\"events\":[]"), std::wstring::npos) << second.Str();
}

// ---- multi-line tooltip ----

TEST(MoreLineToolTip, TimesAreClampedAndReadBackFromTheWindow) {
  // Times are kept in 0 to 32767: 40000 reads 32767 and -5 reads 0.
  TestForm form;
  MoreLineToolTip tip;
  // Before Create nothing is sent anywhere; the width is kept for Create.
  tip.SetVisibleTime(5000);
  // A width set before Create is applied to the window when Create makes it; the time set before
  // Create is not kept.
  tip.SetMaxWidth(200);
  // Without a window there is nothing to read the time back from, so it reads 0.
  EXPECT_EQ(tip.VisibleTime(), 0);
  tip.Create(form.Hwnd());
  ASSERT_NE(tip.Hwnd(), nullptr);
  EXPECT_EQ(GetWindow(tip.Hwnd(), GW_OWNER), form.Hwnd());
  EXPECT_EQ(SendMessageW(tip.Hwnd(), TTM_GETMAXTIPWIDTH, 0, 0), 200);
  struct Case {
    std::int32_t written, read;
  } cases[] = {{40000, 32767}, {-5, 0}, {10000, 10000}, {32767, 32767}};
  // Each value is written and then read back from the tooltip window.
  for (const Case& c : cases) {
    tip.SetVisibleTime(c.written);
    tip.SetDelayTime(c.written);
    EXPECT_EQ(tip.VisibleTime(), c.read) << c.written;
    EXPECT_EQ(tip.DelayTime(), c.read) << c.written;
  }
  // A second Create replaces the window rather than leaving the first one behind.
  const HWND first = tip.Hwnd();
  // A second Create destroys the first window.
  tip.Create(form.Hwnd());
  EXPECT_FALSE(IsWindow(first));
  EXPECT_TRUE(IsWindow(tip.Hwnd()));
  tip.Destroy();
  EXPECT_EQ(tip.Hwnd(), nullptr);
}

// AddControl registers the whole client area of the control, and long or multi-line captions make
// a taller tip.
TEST_F(ButtonTest, ToolTipRegistersTheControlAndWrapsAtTheMaximumWidth) {
  IButton button(form, form.Hwnd(), L"iButton1", {600, 600, 1200, 450}, true);
  MoreLineToolTip tip;
  tip.Create(form.Hwnd());
  tip.SetDelayTime(10);
  tip.AddControl(button, L"单行", true);
  // The registration as the tooltip keeps it: the control, its area, the centring flag
  // and the caption through the ANSI code page.
  wchar_t text[64] = L"";
  // TTM_GETTOOLINFOW finds the tool by hwnd and uId and copies its text into the supplied buffer.
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = button.Hwnd();
  tool.uId = reinterpret_cast<UINT_PTR>(button.Hwnd());
  tool.lpszText = text;
  // Fails if the tool was not registered under this hwnd and uId.
  ASSERT_TRUE(SendMessageW(tip.Hwnd(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
  EXPECT_EQ(tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP), UINT{TTF_IDISHWND | TTF_SUBCLASS | TTF_CENTERTIP});
  RECT client{};
  GetClientRect(button.Hwnd(), &client);
  EXPECT_TRUE(EqualRect(&tool.rect, &client));
  EXPECT_STREQ(text, L"单行");

  // The tip's size as it shows when the pointer rests on a control.
  auto shownSize = [&](const IButton& control, const std::wstring& caption) {
    // Registers the control, hovers it and waits up to 5000 for the tip to show. It returns 0 x 0
    // if the tip never shows.
    tip.AddControl(control, caption, false);
    Over(control);
    SIZE size{0, 0};
    // The delay was set to 10, so the tip shows soon after the pointer rests.
    if (PumpUntil([&] { return IsWindowVisible(tip.Hwnd()) != FALSE; }, 5000)) {
      RECT area{};
      GetWindowRect(tip.Hwnd(), &area);
      size = {area.right - area.left, area.bottom - area.top};
    }
    // Hides the tip and moves the pointer away, so the next measurement starts from a hidden tip.
    SendMessageW(tip.Hwnd(), TTM_POP, 0, 0);
    Away();
    return size;
  };
  IButton two(form, form.Hwnd(), L"iButton2", {0, 0, 600, 300}, true);
  IButton three(form, form.Hwnd(), L"iButton3", {0, 400, 600, 300}, true);
  IButton four(form, form.Hwnd(), L"iButton4", {0, 800, 600, 300}, true);
  // Three separate buttons, so each caption is measured on its own tool.
  const SIZE one = shownSize(two, L"back");
  const SIZE lines = shownSize(three, L"back\r\nto the previous page");
  const SIZE wrapped = shownSize(four, L"a caption long enough that it cannot stay on one line of three hundred "
                                           L"pixels, so the tooltip wraps it at its maximum width");
  // A visible one-line tip must have a height; the comparisons below depend on it.
  ASSERT_GT(one.cy, 0);
  EXPECT_GT(lines.cy, one.cy);
  EXPECT_GT(wrapped.cy, one.cy);
  // The window adds its margins and border to the text's width.
  EXPECT_LE(wrapped.cx, MoreLineToolTip::kDefaultMaxWidth + 20);
  // A wrapped caption fills more than half the maximum width, so it wrapped near that width and
  // not much narrower.
  EXPECT_GT(wrapped.cx, MoreLineToolTip::kDefaultMaxWidth / 2);
  EXPECT_LE(lines.cx, MoreLineToolTip::kDefaultMaxWidth + 20);
  tip.Destroy();
}

}  // namespace
