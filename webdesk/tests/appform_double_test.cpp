// The browser form in-process with the browser double: what each browser event and
// each control does, the address strip's double-click rule, the cursor rule, keys for
// the browser's windows, unloads from inside the browser's calls and the unload steps;
// and keys and the unload order with the platform's browser control.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "app_form.h"
#include "browser_double.h"
#include "com_ptr.h"
#include "control_lookup.h"
#include "form_instance.h"
#include "ie_app_members.h"
#include "key_routing.h"
#include "outstanding_work.h"
#include "test_pump.h"
#include "web_browser_host.h"
#include "twips.h"
#include "variant.h"

namespace webdesk {
namespace {

using test_support::PumpPending;

// A call from the host that arrives through the message queue, as the host's UnloadMod
// or a click on the close button does while the form waits inside the browser.
class HostCall {
 public:
  // Registers a message-only window class and posts WM_APP to a new window of that class. The call
  // therefore runs only when a message loop on this thread dispatches that message, for example
  // one pumped while the form waits inside a browser call. A later registration of the same class
  // fails, and the class that already exists is used.
  explicit HostCall(std::function<void()> call) : call_(std::move(call)) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Proc;
    cls.lpszClassName = L"WebDeskTestHostCall";
    RegisterClassW(&cls);
    window_ = CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    // The pointer is stored before anything dispatches the posted message. Messages sent during
    // creation find no pointer yet and go to DefWindowProcW, which is why Proc checks self.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    PostMessageW(window_, WM_APP, 0, 0);
  }
  // If the posted message was never dispatched, it goes away with the window and the call never
  // runs, which Ran reports as false.
  ~HostCall() { DestroyWindow(window_); }
  HostCall(const HostCall&) = delete;
  HostCall& operator=(const HostCall&) = delete;
  bool Ran() const { return ran_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<HostCall*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP && self) {
      self->ran_ = true;
      self->call_();
      return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
  }
  std::function<void()> call_;
  HWND window_ = nullptr;
  bool ran_ = false;
};

class FormWithDouble : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each load of the form calls this factory, so `browser` points at the double of the latest
    // load. After an unload it still points at the released double until the next load replaces
    // it.
    SetBrowserFactory([this](HWND container) {
      auto made = std::make_unique<BrowserDouble>(container);
      browser = made.get();
      return made;
    });
    // Get loads the form, which builds its browser through the factory above and so sets
    // `browser`.
    form = &FormInstance::Get();
  }
  void TearDown() override {
    // Unloads whatever form is loaded, then clears the factory so a later test gets no double
    // unless it sets its own.
    UnloadAppForm();
    SetBrowserFactory({});
  }

  HWND Named(const wchar_t* name) const { return controls::FindControl(form->Hwnd(), name); }
  static std::wstring TextOf(HWND window) {
    // The extra character leaves room for the terminator. The resize keeps only the count
    // GetWindowTextW copied, which also drops the terminator.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  std::wstring Address() const { return TextOf(Named(L"Text1")); }
  void SetAddress(const std::wstring& text) const { SetWindowTextW(Named(L"Text1"), text.c_str()); }
  // Enter on a caption button clicks it, wherever the pointer is.
  static void ClickOn(HWND button) {
    // The key-up lParam sets the previous-state and transition bits with a repeat count of 1, as a
    // real key release has.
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

// Loading makes exactly one browser call, which silences it, and navigates nowhere; the address
// box shows kHomePage.
TEST_F(FormWithDouble, LoadSilencesTheBrowserAndNavigatesNowhere) {
  EXPECT_TRUE(browser->silent);
  EXPECT_EQ(browser->calls, std::vector<std::wstring>{L"Silent true"});
  EXPECT_EQ(Address(), kHomePage);
}

TEST_F(FormWithDouble, EnterNavigatesToTheTextExactlyAsTyped) {
  // Blanks at either end, non-ASCII text and the empty string all reach Navigate unchanged. Only
  // the Enter character triggers it, as the 'a' below shows.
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

// Every case cancels the new window. An active element with an href, even an empty one, is
// followed with Navigate2 and shown in the address box. No active element leaves both the browser
// and the box alone.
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
  // The address box copies LocationUrl as it stands, including an empty one.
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
  // With no title, as when there is no document, the previous caption stays.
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
  // A download still outstanding when the form unloads is counted off by the unload.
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
  // The expectation reads the container as 90 twips narrower than the form. With 30 twips added on
  // each side, the browser is 12600 - 90 + 60 = 12570 twips wide and starts at -30.
  EXPECT_EQ(place.left, controls::PixelsX(-30));
  EXPECT_EQ(place.right - place.left, controls::PixelsX(12600 - 90 + 60));
}

TEST_F(FormWithDouble, APageCannotFloodTheCaptionOrTheAddressBox) {
  // The caption keeps the first 1024 characters and the address box the first 8192. Navigate2
  // receives the same 8192-character address that the box shows.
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
  // The double has no history here, and the form must survive both clicks and stay loaded.
  ClickOn(Named(L"iButton4"));
  ClickOn(Named(L"iButton5"));
  EXPECT_TRUE(Called(L"GoBack"));
  EXPECT_TRUE(Called(L"GoForward"));
  EXPECT_NE(form->Hwnd(), nullptr);
}

TEST_F(FormWithDouble, AddressStripDoubleClickSelectsAllUnlessTheSelectionStartsAtTheBeginning) {
  // A selection that starts at 0 is kept, even an empty one. Any other start, including the caret
  // at the end (11, 0), becomes the whole text, 0 to 11.
  const std::wstring text = L"http://x.y/";  // 11 characters
  struct Case {
    long start, length, wantStart, wantEnd;
  } cases[] = {{0, 0, 0, 0}, {0, 5, 0, 5}, {0, 11, 0, 11}, {3, 0, 0, 11}, {3, 4, 0, 11}, {11, 0, 0, 11}};
  for (const Case& c : cases) {
    SetAddress(text);
    HWND box = Named(L"Text1");
    SendMessageW(box, EM_SETSEL, static_cast<WPARAM>(c.start), c.start + c.length);
    // The double-click goes to the address strip, at a point in the strip's own coordinates.
    SendMessageW(Named(L"Picture2"), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    DWORD start = 0, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(static_cast<long>(start), c.wantStart) << c.start << "+" << c.length;
    EXPECT_EQ(static_cast<long>(end), c.wantEnd) << c.start << "+" << c.length;
  }
}

TEST_F(FormWithDouble, MouseMovesSetTheCursorByTheEdgeZones) {
  // Points 2 pixels inside the client area's right and bottom edges must fall within the grab
  // zones. The final (10, 10) checks that the cursor returns to None.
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

TEST_F(FormWithDouble, TheIconButtonsHaveNamesForScreenReaders) {
  // IAccessible comes from COM, so the test sets up the apartment here and tears it down at the
  // end.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const auto nameOf = [&](const wchar_t* control) {
    win::ComPtr<IAccessible> accessible;
    // OBJID_CLIENT with CHILDID_SELF asks for the button window's own name. A failure yields
    // "(none)", which matches no expected name.
    if (FAILED(AccessibleObjectFromWindow(Named(control), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          accessible.PutVoid()))) {
      return std::wstring(L"(none)");
    }
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    win::Bstr name;
    accessible->get_accName(self, name.Put());
    return name.Text();
  };
  struct Case {
    const wchar_t* control;
    const wchar_t* name;
  } cases[] = {{L"iButton3", L"最小化"}, {L"iButton1", L"最大化"}, {L"iButton2", L"关闭"},
               {L"iButton4", L"后退"},   {L"iButton5", L"前进"}};
  for (const Case& c : cases) EXPECT_EQ(nameOf(c.control), c.name) << c.control;
  form->Move(0, 0, 12000, 9000);
  // Maximising changes iButton1's accessible name, and restoring brings the first name back.
  ClickOn(Named(L"iButton1"));
  ASSERT_TRUE(form->Maximised());
  EXPECT_EQ(nameOf(L"iButton1"), L"还原");
  ClickOn(Named(L"iButton1"));
  EXPECT_EQ(nameOf(L"iButton1"), L"最大化");
  CoUninitialize();
}

TEST_F(FormWithDouble, UnloadStopsTheBrowserReleasesTheTipAndTheNextUseStartsFresh) {
  // The handles are kept so the test can check, after the unload, that the tip and the close
  // button no longer exist.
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
  // Stopped and released while the form's windows were still there.
  const std::vector<std::wstring> unloaded{L"Stop", L"Release"};
  EXPECT_EQ(journal, unloaded);
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_FALSE(IsWindow(close));

  // The second load builds a new double through the factory, and this test gives it no journal, so
  // the first journal stays as it was. The new form starts with one Silent call, the home address
  // and no maximised state.
  form = &FormInstance::Get();
  EXPECT_EQ(journal, unloaded);
  EXPECT_EQ(browser->calls, std::vector<std::wstring>{L"Silent true"});
  EXPECT_EQ(Address(), kHomePage);
  EXPECT_FALSE(form->Maximised());
}

// A window standing for the page inside the browser's window, which counts the keys
// the message loop dispatches to it.
class PageWindow {
 public:
  // A child of the browser's window, so keys posted to it count as keys for the browser's windows
  // and pass through the form's key routing first.
  explicit PageWindow(HWND browser) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Proc;
    cls.lpszClassName = L"WebDeskTestPage";
    RegisterClassW(&cls);
    window_ = CreateWindowExW(0, cls.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, browser, nullptr,
                              nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  HWND Hwnd() const { return window_; }
  std::vector<WPARAM> keysDispatched;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<PageWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Only key-downs that the loop actually dispatches are recorded, so keys the browser took
    // never appear here.
    if (message == WM_KEYDOWN && self) self->keysDispatched.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
};

TEST_F(FormWithDouble, KeysForTheBrowsersWindowsGoToItsInPlaceObjectFirst) {
  // The form's key hook is installed while the form is loaded, and the unload at the end removes
  // it.
  EXPECT_TRUE(KeyHookInstalled());
  PageWindow page(browser->Window());
  // The double takes Tab and Backspace; 'A' and Left are left for normal dispatch.
  browser->keysTaken = {VK_TAB, VK_BACK};
  browser->calls.clear();
  for (const WPARAM key : {WPARAM{VK_TAB}, WPARAM{'A'}, WPARAM{VK_BACK}, WPARAM{VK_LEFT}}) {
    PostMessageW(page.Hwnd(), WM_KEYDOWN, key, 1);
  }
  // A key-up posted to the browser's own window is offered as well.
  PostMessageW(browser->Window(), WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC0000001u));
  PumpPending();
  const auto offered = [](UINT message, WPARAM key) {
    return L"TranslateAccelerator " + std::to_wstring(message) + L" " + std::to_wstring(key);
  };
  const std::vector<std::wstring> want{offered(WM_KEYDOWN, VK_TAB), offered(WM_KEYDOWN, 'A'),
                                       offered(WM_KEYDOWN, VK_BACK), offered(WM_KEYDOWN, VK_LEFT),
                                       offered(WM_KEYUP, VK_RETURN)};
  // The characters the loop makes of the keys it dispatches are offered too.
  const std::wstring character = L"TranslateAccelerator " + std::to_wstring(WM_CHAR) + L" ";
  std::vector<std::wstring> keys;
  // Dispatched keys produce WM_CHAR messages that are offered too. They are dropped here so the
  // comparison covers only the posted keys, in the order they were posted.
  std::copy_if(browser->calls.begin(), browser->calls.end(), std::back_inserter(keys),
               [&](const std::wstring& call) { return !call.starts_with(character); });
  EXPECT_EQ(keys, want);
  // What the browser took is not dispatched again; the rest reaches the page as usual.
  EXPECT_EQ(page.keysDispatched, (std::vector<WPARAM>{'A', VK_LEFT}));

  // The address box keeps its own keys and its Enter.
  browser->calls.clear();
  SetAddress(L"http://typed/");
  // Keys for the address box skip the browser entirely: no TranslateAccelerator call appears, and
  // the box's Enter still navigates.
  PostMessageW(Named(L"Text1"), WM_KEYDOWN, VK_TAB, 1);
  PostMessageW(Named(L"Text1"), WM_CHAR, L'\r', 1);
  PumpPending();
  EXPECT_EQ(browser->calls.front(), L"Navigate http://typed/");
  EXPECT_EQ(std::count_if(browser->calls.begin(), browser->calls.end(),
                          [](const std::wstring& call) { return call.starts_with(L"TranslateAccelerator"); }),
            0);

  UnloadAppForm();
  EXPECT_FALSE(KeyHookInstalled());
}

TEST_F(FormWithDouble, AnUnloadInsideNavigateEndsLoadieQuietly) {
  std::vector<std::wstring> journal;
  browser->journal = &journal;
  // Posted before Loadie runs, so the unload happens while Navigate is in progress. Loadie must
  // return without throwing, and Stop and Release come only after the Navigate.
  HostCall unload([] { members::UnloadMod(); });
  EXPECT_NO_THROW(members::Loadie(L"http://a.example/"));
  EXPECT_TRUE(unload.Ran());
  EXPECT_FALSE(FormInstance::IsLoaded());
  EXPECT_EQ(journal, (std::vector<std::wstring>{L"Navigate http://a.example/", L"Stop", L"Release"}));
}

TEST_F(FormWithDouble, AnUnloadInsideTheAddressBoxsNavigateEndsItsHandler) {
  std::vector<std::wstring> journal;
  browser->journal = &journal;
  // The unload fires while the Enter handler's Navigate runs, and the handler must stop touching
  // the form once the form is gone.
  HostCall unload([] { members::UnloadMod(); });
  SetAddress(L"http://b.example/");
  SendMessageW(Named(L"Text1"), WM_CHAR, L'\r', 1);
  EXPECT_TRUE(unload.Ran());
  EXPECT_FALSE(FormInstance::IsLoaded());
  EXPECT_EQ(journal, (std::vector<std::wstring>{L"Navigate http://b.example/", L"Stop", L"Release"}));
}

TEST_F(FormWithDouble, AnUnloadInsideNewWindowsNavigate2LeavesTheNextFormAlone) {
  std::vector<std::wstring> journal;
  browser->journal = &journal;
  browser->activeHref = L"http://c.example/link";
  // The host unloads the form and loads a fresh one while Navigate2 runs: the old
  // form's handler must not write its address into anything after that.
  HostCall reload([] {
    members::UnloadMod();
    FormInstance::Get();
  });
  // Kept because the reload's Get calls the factory and moves `browser` to the new double.
  BrowserDouble* old = browser;
  EXPECT_TRUE(old->RaiseNewWindow2());
  EXPECT_TRUE(reload.Ran());
  EXPECT_EQ(journal, (std::vector<std::wstring>{L"Navigate2 http://c.example/link", L"Stop", L"Release"}));
  // Peek returns the form loaded by the reload without loading another; its address must still be
  // kHomePage.
  form = FormInstance::Peek();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Address(), kHomePage);
}

TEST_F(FormWithDouble, AnUnloadInsideTheUnloadsStopIsLeftToTheUnloadInProgress) {
  std::vector<std::wstring> journal;
  browser->journal = &journal;
  // Posted before UnloadAppForm, so the nested UnloadMod runs while the first unload is inside
  // Stop. Stop and Release each happen only once.
  HostCall again([] { members::UnloadMod(); });
  UnloadAppForm();
  EXPECT_TRUE(again.Ran());
  EXPECT_FALSE(FormInstance::IsLoaded());
  EXPECT_EQ(journal, (std::vector<std::wstring>{L"Stop", L"Release"}));
  // After the nested unload request, a form can still be loaded, and it starts at the home page.
  form = &FormInstance::Get();
  EXPECT_EQ(Address(), kHomePage);
}

// The platform's control behind a recording front: what the form hands it and whether
// the form's windows still exist when it goes.
class RecordingBrowser : public Browser {
 public:
  // Wraps the real control so the test can record the Stop and Release order and every
  // TranslateAccelerator answer.
  RecordingBrowser(HWND container, std::vector<std::wstring>& journal)
      : real_(CreateWebBrowser(container)), container_(container), journal_(journal) {}
  ~RecordingBrowser() override {
    // Records whether the container and the control's window still existed when the control was
    // released.
    journal_.push_back(IsWindow(container_) && IsWindow(real_->Window()) ? L"Release" : L"Release after its windows");
  }
  HWND Window() const override { return real_->Window(); }
  void Move(const RECT& pixels) override { real_->Move(pixels); }
  void SetSilent(bool silent) override { real_->SetSilent(silent); }
  void Navigate(const std::wstring& address) override { real_->Navigate(address); }
  void Navigate2(const std::wstring& address) override { real_->Navigate2(address); }
  void GoBack() override { real_->GoBack(); }
  void GoForward() override { real_->GoForward(); }
  void Stop() override {
    journal_.push_back(L"Stop");
    real_->Stop();
  }
  std::wstring LocationUrl() override { return real_->LocationUrl(); }
  std::wstring DocumentTitle() override { return real_->DocumentTitle(); }
  std::wstring ActiveElementHref() override { return real_->ActiveElementHref(); }
  // Passes the message through unchanged and keeps the control's answer for the test to check.
  HRESULT TranslateAccelerator(MSG& message) override {
    const HRESULT answer = real_->TranslateAccelerator(message);
    answers.push_back(answer);
    return answer;
  }
  std::vector<HRESULT> answers;

 private:
  std::unique_ptr<Browser> real_;
  HWND container_;
  std::vector<std::wstring>& journal_;
};

TEST(FormWithTheRealControl, KeysReachTheControlAndItGoesBeforeItsWindows) {
  // The in-place control needs OLE on this thread. OLE is uninitialised only after the factory is
  // cleared.
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  std::vector<std::wstring> journal;
  RecordingBrowser* made = nullptr;
  SetBrowserFactory([&](HWND container) {
    auto browser = std::make_unique<RecordingBrowser>(container, journal);
    made = browser.get();
    return browser;
  });
  AppForm& form = FormInstance::Get();
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->Window(), nullptr);
  // Tab posted to the control's window goes through the form's key routing when PumpPending
  // dispatches it.
  PostMessageW(made->Window(), WM_KEYDOWN, VK_TAB, 1);
  PumpPending();
  // The control answered itself, for the key and the character the loop made of it:
  // S_OK when it took one, S_FALSE when it left it.
  ASSERT_FALSE(made->answers.empty());
  for (const HRESULT answer : made->answers) {
    EXPECT_TRUE(answer == S_OK || answer == S_FALSE) << std::hex << answer;
  }
  // The form reference is only needed to load the form; the cast keeps the variable from being
  // reported as unused.
  static_cast<void>(form);
  UnloadAppForm();
  // "Release", not its "after its windows" variant, shows that the control went while its
  // container and window still existed.
  EXPECT_EQ(journal, (std::vector<std::wstring>{L"Stop", L"Release"}));
  EXPECT_FALSE(KeyHookInstalled());
  SetBrowserFactory({});
  OleUninitialize();
}

// The work area the test's display was given (PD_WORKAREA "x,y,w,h", as passed to
// tools/with-dpi.sh --workarea), or the whole screen when it has no taskbar.
RECT ExpectedWorkArea() {
  char text[64] = {};
  // GetEnvironmentVariableA returns the needed size when the buffer is too small, so a length
  // below sizeof text means the whole value fit. For example "10,20,800,600" gives {10, 20, 810,
  // 620}.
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
  // GetParent also returns the owner of a top-level window, so only windows with WS_CHILD are
  // mapped into their parent's client coordinates.
  if (HWND parent = GetParent(window); parent && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
    // The two POINTs are the rectangle's left-top and right-bottom corners.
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
  // The reported work area must equal the one the display was given; otherwise the checks below
  // would compare against the wrong rectangle.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &reported, 0));
  ExpectRect(reported, work);
  form->Move(controls::TwipsX(300), controls::TwipsY(200), 12000, 9000);
  const RECT before = PlaceOf(form->Hwnd());
  // The first click maximises to the work area, and the second restores the exact placement taken
  // before.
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
  // The host sits at (150, 120), away from the screen's origin. The unique_ptr destroys it when
  // the test ends, after the form's unload.
  ASSERT_TRUE(host);
  // After docking, PlaceOf reports the form in the host's client coordinates, so the maximised
  // form must match the host's client rectangle, which starts at (0, 0).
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
