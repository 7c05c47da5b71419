// The browser form in-process with the browser double: what each browser event and
// each control does, the address strip's double-click rule, the cursor rule and the
// unload steps.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "app_form.h"
#include "browser_double.h"
#include "control_lookup.h"
#include "form_instance.h"
#include "outstanding_work.h"
#include "twips.h"

namespace webdesk {
namespace {

class FormWithDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBrowserFactory([this](HWND container) {
      auto made = std::make_unique<BrowserDouble>(container);
      browser = made.get();
      return made;
    });
    form = &FormInstance::Get();
  }
  void TearDown() override {
    UnloadAppForm();
    SetBrowserFactory({});
  }

  HWND Named(const wchar_t* name) const { return controls::FindControl(form->Hwnd(), name); }
  static std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  std::wstring Address() const { return TextOf(Named(L"Text1")); }
  void SetAddress(const std::wstring& text) const { SetWindowTextW(Named(L"Text1"), text.c_str()); }
  // Enter on a caption button clicks it, wherever the pointer is.
  static void ClickOn(HWND button) {
    SendMessageW(button, WM_KEYDOWN, VK_RETURN, 1);
    SendMessageW(button, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
  }
  bool Called(const std::wstring& call) const {
    for (const auto& c : browser->calls)
      if (c == call) return true;
    return false;
  }

  BrowserDouble* browser = nullptr;
  AppForm* form = nullptr;
};

TEST_F(FormWithDouble, LoadSilencesTheBrowserAndNavigatesNowhere) {
  EXPECT_TRUE(browser->silent);
  EXPECT_EQ(browser->calls, std::vector<std::wstring>{L"Silent true"});
  EXPECT_EQ(Address(), kHomePage);
}

TEST_F(FormWithDouble, EnterNavigatesToTheTextExactlyAsTyped) {
  for (const std::wstring text : {L"www.example.com", L"  spaced out  ", L"http://a/b?c=1#x", L"淘宝 店铺", L""}) {
    browser->calls.clear();
    SetAddress(text);
    SendMessageW(Named(L"Text1"), WM_CHAR, L'\r', 1);
    EXPECT_EQ(browser->calls, std::vector<std::wstring>{L"Navigate " + text});
  }
  browser->calls.clear();
  SendMessageW(Named(L"Text1"), WM_CHAR, L'a', 1);
  EXPECT_TRUE(browser->calls.empty());
}

TEST_F(FormWithDouble, NewWindowIsAlwaysCancelledAndFollowsOnlyAnActiveLink) {
  struct Case {
    std::optional<std::wstring> href;
    bool navigates;
  } cases[] = {{L"http://shop.example/item?id=7", true}, {std::nullopt, false}, {L"", true}};
  for (const Case& c : cases) {
    browser->calls.clear();
    SetAddress(L"before");
    browser->activeHref = c.href;
    EXPECT_TRUE(browser->RaiseNewWindow2());
    if (c.navigates) {
      EXPECT_EQ(browser->calls, std::vector<std::wstring>{L"Navigate2 " + *c.href});
      EXPECT_EQ(Address(), *c.href);
    } else {
      EXPECT_TRUE(browser->calls.empty());
      EXPECT_EQ(Address(), L"before");
    }
  }
}

TEST_F(FormWithDouble, DownloadCompleteShowsTheFinalAddress) {
  for (const std::wstring final : {L"http://example.com/after-redirect", L"about:blank", L""}) {
    browser->locationUrl = final;
    browser->RaiseDownloadComplete();
    EXPECT_EQ(Address(), final);
  }
}

TEST_F(FormWithDouble, DownloadBeginTakesTheTitleWhenThereIsADocument) {
  browser->title = L"店铺首页";
  browser->RaiseDownloadBegin();
  EXPECT_EQ(form->Caption(), L"店铺首页");
  browser->title.reset();
  browser->RaiseDownloadBegin();
  EXPECT_EQ(form->Caption(), L"店铺首页");
}

TEST_F(FormWithDouble, APageDownloadIsOutstandingWorkUntilItCompletesOrTheFormGoes) {
  const long before = win::OutstandingWork();
  browser->RaiseDownloadBegin();
  browser->RaiseDownloadBegin();  // the control may announce one download twice
  EXPECT_EQ(win::OutstandingWork(), before + 1);
  browser->RaiseDownloadComplete();
  EXPECT_EQ(win::OutstandingWork(), before);
  browser->RaiseDownloadBegin();
  UnloadAppForm();
  EXPECT_EQ(win::OutstandingWork(), before);
}

TEST_F(FormWithDouble, ResizeSetsTheCaptionAndKeepsItWithoutADocument) {
  browser->title = L"Title A";
  form->Move(0, 0, 12000, 9000);
  EXPECT_EQ(form->Caption(), L"Title A");
  browser->title.reset();
  form->Move(0, 0, 12600, 9000);
  EXPECT_EQ(form->Caption(), L"Title A");
  // The browser reaches 30 twips past its container on every side.
  const RECT& place = browser->placement;
  EXPECT_EQ(place.left, controls::PixelsX(-30));
  EXPECT_EQ(place.right - place.left, controls::PixelsX(12600 - 90 + 60));
}

TEST_F(FormWithDouble, APageCannotFloodTheCaptionOrTheAddressBox) {
  browser->title = std::wstring(200000, L'T');
  browser->locationUrl = L"http://x/" + std::wstring(100000, L'a');
  browser->activeHref = L"http://y/" + std::wstring(100000, L'b');
  browser->RaiseDownloadBegin();
  EXPECT_EQ(form->Caption(), std::wstring(1024, L'T'));
  browser->RaiseDownloadComplete();
  EXPECT_EQ(Address(), browser->locationUrl.substr(0, 8192));
  browser->RaiseNewWindow2();
  EXPECT_EQ(Address(), browser->activeHref->substr(0, 8192));
  EXPECT_EQ(browser->calls.back(), L"Navigate2 " + browser->activeHref->substr(0, 8192));
  form->Move(0, 0, 12000, 9000);
  EXPECT_EQ(form->Caption(), std::wstring(1024, L'T'));
}

TEST_F(FormWithDouble, BackAndForwardWithoutHistoryAreIgnored) {
  ClickOn(Named(L"iButton4"));
  ClickOn(Named(L"iButton5"));
  EXPECT_TRUE(Called(L"GoBack"));
  EXPECT_TRUE(Called(L"GoForward"));
  EXPECT_NE(form->Hwnd(), nullptr);
}

TEST_F(FormWithDouble, AddressStripDoubleClickSelectsAllUnlessTheSelectionStartsAtTheBeginning) {
  const std::wstring text = L"http://x.y/";  // 11 characters
  struct Case {
    long start, length, wantStart, wantEnd;
  } cases[] = {{0, 0, 0, 0}, {0, 5, 0, 5}, {0, 11, 0, 11}, {3, 0, 0, 11}, {3, 4, 0, 11}, {11, 0, 0, 11}};
  for (const Case& c : cases) {
    SetAddress(text);
    HWND box = Named(L"Text1");
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(c.start), c.start + c.length);
    SendMessageW(Named(L"Picture2"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<long>(start), c.wantStart) << c.start << "+" << c.length;
    EXPECT_EQ(static_cast<long>(end), c.wantEnd) << c.start << "+" << c.length;
  }
}

TEST_F(FormWithDouble, MouseMovesSetTheCursorByTheEdgeZones) {
  form->Move(0, 0, 12000, 9000);
  RECT client{};
  GetClientRect(form->Hwnd(), &client);
  struct Case {
    int x, y;
    EdgeMode mode;
  } cases[] = {{10, 10, EdgeMode::None},
               {client.right - 2, 10, EdgeMode::Right},
               {10, client.bottom - 2, EdgeMode::Bottom},
               {client.right - 2, client.bottom - 2, EdgeMode::Corner},
               {10, 10, EdgeMode::None}};
  for (const Case& c : cases) {
    SendMessageW(form->Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(form->Cursor(), c.mode) << c.x << "," << c.y;
  }
  // The close button and the drag strip report in their own coordinates: near their
  // top left corner is far from the form's edges.
  SendMessageW(form->Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(client.right - 2, client.bottom - 2));
  SendMessageW(Named(L"iButton2"), WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(form->Cursor(), EdgeMode::None);
}

TEST_F(FormWithDouble, UnloadStopsTheBrowserReleasesTheTipAndTheNextUseStartsFresh) {
  HWND tip = form->ToolTip().Hwnd();
  ASSERT_TRUE(IsWindow(tip));
  BrowserDouble* first = browser;
  std::vector<std::wstring> journal;
  first->journal = &journal;
  SetAddress(L"typed");
  form->Move(0, 0, 12000, 9000);
  ClickOn(Named(L"iButton1"));  // maximised
  EXPECT_TRUE(form->Maximised());
  // The close button unloads from inside its own click.
  HWND close = Named(L"iButton2");
  ClickOn(close);
  EXPECT_FALSE(FormInstance::IsLoaded());
  EXPECT_EQ(journal, std::vector<std::wstring>{L"Stop"});
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_FALSE(IsWindow(close));

  form = &FormInstance::Get();
  EXPECT_EQ(journal, std::vector<std::wstring>{L"Stop"});
  EXPECT_EQ(browser->calls, std::vector<std::wstring>{L"Silent true"});
  EXPECT_EQ(Address(), kHomePage);
  EXPECT_FALSE(form->Maximised());
}

// The work area the test's display was given (PD_WORKAREA "x,y,w,h", as passed to
// tools/with-dpi.sh --workarea), or the whole screen when it has no taskbar.
RECT ExpectedWorkArea() {
  char text[64] = {};
  const DWORD length = GetEnvironmentVariableA("PD_WORKAREA", text, sizeof text);
  int x = 0, y = 0, w = 0, h = 0;
  if (length > 0 && length < sizeof text && std::sscanf(text, "%d,%d,%d,%d", &x, &y, &w, &h) == 4) {
    return {x, y, x + w, y + h};
  }
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A window's rectangle in its parent's client area (the screen's for a window of its own).
RECT PlaceOf(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  if (HWND parent = GetParent(window); parent && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
  }
  return place;
}

void ExpectRect(const RECT& got, const RECT& want) {
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.right, want.right);
  EXPECT_EQ(got.bottom, want.bottom);
}

TEST_F(FormWithDouble, MaximisedOnItsOwnTheFormFillsItsMonitorsWorkAreaOriginIncluded) {
  const RECT work = ExpectedWorkArea();
  // The display's taskbar is what Wine reports; the form must follow it.
  RECT reported{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &reported, 0));
  ExpectRect(reported, work);
  form->Move(controls::TwipsX(300), controls::TwipsY(200), 12000, 9000);
  const RECT before = PlaceOf(form->Hwnd());
  ClickOn(Named(L"iButton1"));
  ExpectRect(PlaceOf(form->Hwnd()), work);
  ClickOn(Named(L"iButton1"));
  ExpectRect(PlaceOf(form->Hwnd()), before);
}

TEST_F(FormWithDouble, MaximisedInItsHostTheFormFillsTheHostsClientAreaFromItsOrigin) {
  // A host smaller than the screen, away from the screen's corner.
  std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)> host(
      CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 150, 120,
                      controls::ScreenPixelsX(600), controls::ScreenPixelsY(420), nullptr, nullptr, nullptr,
                      nullptr),
      &DestroyWindow);
  ASSERT_TRUE(host);
  form->Dock(host.get());
  form->Move(0, 0, 6000, 4500);
  const RECT before = PlaceOf(form->Hwnd());
  RECT client{};
  GetClientRect(host.get(), &client);
  ClickOn(Named(L"iButton1"));
  ExpectRect(PlaceOf(form->Hwnd()), client);
  ClickOn(Named(L"iButton1"));
  ExpectRect(PlaceOf(form->Hwnd()), before);
  // The form goes before its host.
  UnloadAppForm();
}

}  // namespace
}  // namespace webdesk
