#include "app_form.h"

#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "ansi_codepage.h"
#include "button_faces.h"
#include "com_error.h"
#include "form_instance.h"
#include "gdi.h"
#include "ie_app_members.h"
#include "json_line.h"
#include "text_convert.h"
#include "twips.h"
#include "web_browser_host.h"

namespace webdesk {
namespace {

using controls::Placement;
using controls::PixelsX;
using controls::PixelsY;
using controls::TwipsX;
using controls::TwipsY;

constexpr float kDesignWidth = 11250;
constexpr float kDesignHeight = 9255;
constexpr COLORREF kFrameColour = RGB(51, 70, 80);
// Move by the caption: what a press on a window's title bar starts.
constexpr WPARAM kMoveByCaption = SC_MOVE | HTCAPTION;
// A borderless window keeps its taskbar menu and can be minimised.
constexpr LONG_PTR kMenuAndMinimiseStyles = WS_SYSMENU | WS_MINIMIZEBOX;

BrowserFactory& Factory() {
  static BrowserFactory factory;
  return factory;
}

// Texts a page supplies are cut to these lengths before they reach the window texts.
constexpr size_t kMaxTitle = 1024;
constexpr size_t kMaxAddress = 8192;

std::wstring Limited(std::wstring text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// Runs one step of a handler whose failing steps are skipped.
template <typename F>
void Skippable(F&& step) {
  try {
    step();
  } catch (...) {
  }
}

const wchar_t* CursorName(EdgeMode mode) {
  switch (mode) {
    case EdgeMode::Bottom:
      return L"vertical";
    case EdgeMode::Corner:
      return L"diagonal";
    case EdgeMode::Right:
      return L"horizontal";
    case EdgeMode::None:
      break;
  }
  return L"default";
}

const wchar_t* CursorResource(EdgeMode mode) {
  switch (mode) {
    case EdgeMode::Bottom:
      return IDC_SIZENS;
    case EdgeMode::Corner:
      return IDC_SIZENWSE;
    case EdgeMode::Right:
      return IDC_SIZEWE;
    case EdgeMode::None:
      break;
  }
  return IDC_ARROW;
}

}  // namespace

void SetBrowserFactory(BrowserFactory factory) { Factory() = std::move(factory); }

AppForm::AppForm()
    : Form(L"AppForm", L"", kDesignWidth, kDesignHeight),
      background_(*this, Hwnd(), L"Background", Placement{9210, 1230, 2835, 510}, true),
      picture3_(*this, Hwnd(), L"Picture3", Placement{8850, 15, 1305, 975}, true),
      iButton3_(*this, picture3_.Hwnd(), L"iButton3", Placement{0, 0, 405, 330}, true),
      iButton1_(*this, picture3_.Hwnd(), L"iButton1", Placement{390, 0, 405, 330}, true),
      iButton2_(*this, picture3_.Hwnd(), L"iButton2", Placement{780, 0, 405, 330}, true),
      iButton4_(*this, Hwnd(), L"iButton4", Placement{60, 420, 405, 330}, true),
      iButton5_(*this, Hwnd(), L"iButton5", Placement{510, 420, 405, 330}, true),
      picture2_(*this, Hwnd(), L"Picture2", Placement{1140, 450, 6255, 315}, true),
      text1_(*this, picture2_.Hwnd(), L"Text1", Placement{120, 60, 5745, 195}, true),
      picture1_(*this, Hwnd(), L"Picture1", Placement{45, 870, kDesignWidth - 90, kDesignHeight - 870 - 45}, true),
      image1_(*this, Hwnd(), L"Image1", Placement{9420, 2100, 2025, 330}, false),
      image2_(*this, Hwnd(), L"Image2", Placement{9420, 2490, 2025, 330}, false) {
  const BrowserFactory& factory = Factory();
  ie_ = factory ? factory(picture1_.Hwnd()) : CreateWebBrowser(picture1_.Hwnd());

  // A picture image lies beneath the windowed controls.
  if (background_.Hwnd()) {
    SetWindowPos(background_.Hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  background_.SetPicture(DragStripPicture());
  background_.SetStretch(true);
  picture3_.SetBackColor(kFrameColour);
  picture2_.SetBackColor(RGB(255, 255, 255));
  image1_.SetPicture(ButtonFace(Face::Restore));
  image2_.SetPicture(ButtonFace(Face::Maximise));
  iButton3_.SetBackPicture(ButtonFace(Face::Minimise));
  iButton1_.SetBackPicture(image2_.GetPicture());
  iButton2_.SetBackPicture(ButtonFace(Face::Close));
  iButton4_.SetBackPicture(ButtonFace(Face::Back));
  iButton5_.SetBackPicture(ButtonFace(Face::Forward));
  text1_.SetText(kHomePage);
  // The caption buttons show icons only: screen readers and automation tools read these.
  iButton3_.SetAccessibleName(L"最小化");
  iButton1_.SetAccessibleName(L"最大化");
  iButton2_.SetAccessibleName(L"关闭");
  iButton4_.SetAccessibleName(L"后退");
  iButton5_.SetAccessibleName(L"前进");

  background_.MouseDown = [this](int, float, float) { StartWindowDrag(); };
  background_.MouseMove = [this](int, float x, float y) { ApplyCursorRule(x, y); };
  iButton2_.MouseMove = [this](short&, short&, float& x, float& y) { ApplyCursorRule(x, y); };
  iButton1_.Click = [this] { ToggleMaximised(); };
  iButton2_.Click = [] { UnloadAppForm(); };
  iButton3_.Click = [this] {
    if (Hwnd()) ShowWindow(Hwnd(), SW_MINIMIZE);
  };
  iButton4_.Click = [this] { Skippable([&] { ie_->GoBack(); }); };
  iButton5_.Click = [this] { Skippable([&] { ie_->GoForward(); }); };
  text1_.KeyPress = [this](int& key) {
    if (key != VK_RETURN) return;
    key = 0;  // Enter belongs to the address box: no beep
    // An error ends the handler; nothing reaches the host.
    Skippable([&] { ie_->Navigate(text1_.Text()); });
  };
  picture2_.DblClick = [this] {
    const long length = static_cast<long>(text1_.Text().size());
    const bool whole = text1_.SelStart() == 0 && text1_.SelLength() == length;
    if (!whole && text1_.SelStart() != 0) text1_.SetSelection(0, length);
  };
  ie_->DownloadBegin = [this] {
    if (!download_) download_.emplace();
    Skippable([&] { SetWindowTextW(Hwnd(), Title().c_str()); });
  };
  ie_->DownloadComplete = [this] {
    download_.reset();
    Skippable([&] { text1_.SetText(Limited(ie_->LocationUrl(), kMaxAddress)); });
  };
  ie_->NewWindow2 = [this](bool& cancel) { NewWindow2(cancel); };
  keys_.emplace(*ie_);
}

AppForm::~AppForm() {
  // The browser goes before the windows it lives in.
  keys_.reset();
  ie_.reset();
}

void AppForm::Form_Load() {
  toolTip_.Create(Hwnd());
  toolTip_.SetMaxWidth(300);
  toolTip_.SetVisibleTime(10000);
  toolTip_.SetDelayTime(10);
  ie_->SetSilent(true);
  picture3_.Move(picture3_.Left(), picture3_.Top(), iButton2_.Left() + iButton2_.Width(), iButton2_.Height());
  Form_Resize();
}

void AppForm::Form_Unload() {
  if (unloading_) return;
  unloading_ = true;
  // No handler of the form's controls runs from here on.
  BeginClosing();
  Skippable([&] { toolTip_.Destroy(); });
  const controls::Watch watch = MakeWatch();
  if (ie_) Skippable([&] { ie_->Stop(); });
  if (!watch.Alive()) return;
  download_.reset();
  keys_.reset();
  // Released here, inside windows that still exist: destroying the browser deactivates
  // and closes the control first. The form holds no browser from here on, so nothing
  // reached while the control closes can use the one going.
  std::unique_ptr<Browser> going = std::move(ie_);
  going.reset();
}

void AppForm::Navigate(const std::wstring& address) {
  if (!ie_) throw win::ComError(E_FAIL, L"The form is unloading");
  ie_->Navigate(address);
}

void AppForm::RestoreFromMinimised() {
  if (Minimized()) ShowWindow(Hwnd(), SW_RESTORE);
}

RECT AppForm::CurrentTwips() const {
  RECT outer{};
  if (!Hwnd()) return outer;
  GetWindowRect(Hwnd(), &outer);
  if (HWND parent = GetParent(Hwnd()); parent && (GetWindowLongPtrW(Hwnd(), GWL_STYLE) & WS_CHILD)) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&outer), 2);
  }
  return {static_cast<LONG>(WholeTwips(TwipsX(outer.left))), static_cast<LONG>(WholeTwips(TwipsY(outer.top))),
          static_cast<LONG>(WholeTwips(TwipsX(outer.right))), static_cast<LONG>(WholeTwips(TwipsY(outer.bottom)))};
}

void AppForm::NewWindow2(bool& cancel) {
  cancel = true;
  std::wstring href;
  bool haveHref = false;
  Skippable([&] {
    href = Limited(ie_->ActiveElementHref(), kMaxAddress);
    haveHref = true;
  });
  if (!haveHref) return;  // a window a script asked for: only cancelled
  const controls::Watch watch = MakeWatch();
  Skippable([&] { ie_->Navigate2(href); });
  // The browser's events run inside Navigate2; one of them may have unloaded the form.
  if (!watch.Alive() || Closing()) return;
  Skippable([&] { text1_.SetText(href); });
}

void AppForm::Form_Resize() {
  if (!Hwnd() || Minimized()) return;
  const float width = Width();
  const float height = Height();
  Skippable([&] { picture3_.SetLeft(width - picture3_.Width() - 75); });
  Skippable([&] {
    picture1_.Move(45, picture1_.Top(), width - 90, height - picture1_.Top() - 45);
  });
  if (ie_) Skippable([&] {
    // The browser's own border lies outside its container and is not seen.
    const RECT place{PixelsX(-30), PixelsY(-30), PixelsX(-30) + PixelsX(picture1_.Width() + 60),
                     PixelsY(-30) + PixelsY(picture1_.Height() + 60)};
    ie_->Move(place);
  });
  Skippable([&] {
    picture2_.SetWidth(width - picture2_.Left() - 240);
    text1_.SetWidth(picture2_.Width() - text1_.Left());
  });
  title_.clear();
  Skippable([&] { title_ = Title(); });
  Skippable([&] {
    const std::wstring caption = Title();
    SetWindowTextW(Hwnd(), caption.c_str());
  });
  Skippable([&] {
    const LONG_PTR style = GetWindowLongPtrW(Hwnd(), GWL_STYLE);
    if ((style & kMenuAndMinimiseStyles) != kMenuAndMinimiseStyles) {
      SetWindowLongPtrW(Hwnd(), GWL_STYLE, style | kMenuAndMinimiseStyles);
    }
  });
  // The surface is cleared and drawn again: frame lines and the title.
  InvalidateRect(Hwnd(), nullptr, TRUE);
}

void AppForm::Paint() {
  const win::PaintDc paint(Hwnd());
  const HDC dc = paint.Get();
  RECT client{};
  GetClientRect(Hwnd(), &client);
  const win::Pen pen(CreatePen(PS_SOLID, controls::LineWidth(), kFrameColour));
  {
    const win::SelectGuard selectPen(dc, pen.get());
    const int w = client.right;
    const int h = client.bottom;
    const int inner = PixelsX(Width() - 15);
    const int lower = PixelsY(Height() - 15);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, w, 0);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 0, h);
    MoveToEx(dc, inner, 0, nullptr);
    LineTo(dc, inner, h);
    MoveToEx(dc, 0, lower, nullptr);
    LineTo(dc, w, lower);
  }
  if (title_.empty()) return;
  const win::SelectGuard selectFont(dc, controls::DefaultFont());
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  // The title ends where the caption buttons begin; its place is given in 96-dpi
  // pixels, like the font's size it is measured for.
  RECT place{controls::ScreenPixelsX(5), controls::ScreenPixelsY(6), PixelsX(picture3_.Left()),
             controls::ScreenPixelsY(50)};
  const std::string bytes = ansi::FromUtf16(win::U16(title_));
  DrawTextA(dc, bytes.data(), static_cast<int>(bytes.size()), &place, DT_SINGLELINE);
}

std::wstring AppForm::Title() {
  if (!ie_) throw win::ComError(E_FAIL, L"The form is unloading");
  return Limited(ie_->DocumentTitle(), kMaxTitle);
}

std::wstring AppForm::Caption() const {
  if (!Hwnd()) return {};
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Hwnd())) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(Hwnd(), text.data(), static_cast<int>(text.size()))));
  return text;
}

void AppForm::ApplyCursorRule(float x, float y) {
  RECT client{};
  GetClientRect(Hwnd(), &client);
  cursor_ = EdgeAt(x, y, TwipsX(client.right), TwipsY(client.bottom));
}

void AppForm::StartWindowDrag() {
  ReleaseCapture();
  SendMessageW(Hwnd(), WM_SYSCOMMAND, kMoveByCaption, 0);
}

void AppForm::SetSizeTwips(float width, float height) {
  SetWindowPos(Hwnd(), nullptr, 0, 0, PixelsX(width), PixelsY(height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AppForm::Form_MouseMove(int button, float x, float y) {
  if (maximised_) return;
  if (!TakesEdgeDrags(Height())) return;
  if (button == 1) {
    if (cursor_ == EdgeMode::None) {
      StartWindowDrag();
    } else {
      const Size size = DragEdge(cursor_, x, y, {Width(), Height()});
      SetSizeTwips(size.width, size.height);
    }
  }
  if (Hwnd()) ApplyCursorRule(x, y);
}

void AppForm::ToggleMaximised() {
  if (!maximised_) {
    const RECT now = CurrentTwips();
    savedLeft_ = now.left;
    savedTop_ = now.top;
    savedWidth_ = now.right - now.left;
    savedHeight_ = now.bottom - now.top;
    const RECT area = MaximisedArea();
    iButton1_.SetBackPicture(image1_.GetPicture());
    iButton1_.SetAccessibleName(L"还原");
    Move(TwipsX(area.left), TwipsY(area.top), TwipsX(area.right - area.left), TwipsY(area.bottom - area.top));
    maximised_ = true;
  } else {
    maximised_ = false;
    iButton1_.SetBackPicture(image2_.GetPicture());
    iButton1_.SetAccessibleName(L"最大化");
    Move(static_cast<float>(savedLeft_), static_cast<float>(savedTop_), static_cast<float>(savedWidth_),
         static_cast<float>(savedHeight_));
  }
}

RECT AppForm::MaximisedArea() const {
  // Docked, the form fills its host's client area from its origin: the screen's size
  // would reach past a smaller host and hide the restore button, and the work area's
  // origin would shift it inside the host by the width of a taskbar on the left or top.
  const HWND parent = GetParent(Hwnd());
  if (parent && (GetWindowLongPtrW(Hwnd(), GWL_STYLE) & WS_CHILD)) {
    RECT client{};
    GetClientRect(parent, &client);
    return client;
  }
  // On its own, the work area of its monitor (screen coordinates, origin included):
  // everything but the taskbar, wherever that lies.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (GetMonitorInfoW(MonitorFromWindow(Hwnd(), MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
  return work;
}

void AppForm::Form_DblClick() { ToggleMaximised(); }

bool AppForm::OnFormMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Handlers run inside the window procedure: no exception may leave them.
  try {
    switch (message) {
      case WM_MOUSEMOVE:
        Form_MouseMove(MouseButtons(wParam), TwipsX(GET_X_LPARAM(lParam)), TwipsY(GET_Y_LPARAM(lParam)));
        result = 0;
        return true;
      case WM_LBUTTONDOWN:
        // The form keeps the mouse while a button is held, as an edge drag needs.
        SetCapture(Hwnd());
        result = 0;
        return true;
      case WM_LBUTTONUP:
        if (GetCapture() == Hwnd()) ReleaseCapture();
        result = 0;
        return true;
      case WM_LBUTTONDBLCLK:
        Form_DblClick();
        result = 0;
        return true;
      case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == Hwnd() && LOWORD(lParam) == HTCLIENT) {
          SetCursor(LoadCursorW(nullptr, CursorResource(cursor_)));
          result = TRUE;
          return true;
        }
        return false;
      case WM_PAINT:
        Paint();
        result = 0;
        return true;
      default:
        return false;
    }
  } catch (...) {
    result = 0;
    return true;
  }
}

void AppForm::DescribeForm(controls::JsonLine& line) const {
  const RECT now = CurrentTwips();
  controls::JsonLine rect;
  rect.Number("left", now.left).Number("top", now.top).Number("width", now.right - now.left)
      .Number("height", now.bottom - now.top);
  controls::JsonLine tip;
  tip.Number("maxWidth", toolTip_.MaxWidth())
      .Number("visibleTime", toolTip_.VisibleTime())
      .Number("delayTime", toolTip_.DelayTime())
      .Bool("window", toolTip_.Hwnd() != nullptr);
  line.Object("rect", rect)
      .Bool("maximised", maximised_)
      .Bool("minimised", Minimized())
      .Text("cursor", CursorName(cursor_))
      .Text("caption", Caption())
      .Text("userName", userName_)
      .Object("toolTip", tip)
      .Number("hostWindow", members::StoredHostWindow())
      .Number("chatRichEdit", members::StoredChatRichEdit())
      .Text("iButton1Face", iButton1_.BackPicture() == image1_.GetPicture() ? L"Image1" : L"Image2")
      .Bool("menuAndMinimiseStyles",
            Hwnd() && (GetWindowLongPtrW(Hwnd(), GWL_STYLE) & kMenuAndMinimiseStyles) == kMenuAndMinimiseStyles);
}

}  // namespace webdesk
