/*
 * Provides the shared base for the form's child controls. It creates and subclasses the window,
 * keeps placement, colours, font and tooltip, and turns window messages into the control's event
 * callbacks. Each control registers with its form when constructed. Create then ties the window to
 * the object through the subclass data, which FromWindow reads back. From then on, messages reach
 * OnMessage through SubclassProc, and RouteToControl lets the parent forward WM_COMMAND and colour
 * requests to the control that sent them.
 */
#include "control.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <cmath>

#include "boundary.h"
#include "form.h"
#include "kit_protocol.h"
#include "this_module.h"
#include "twips.h"

namespace controls {
namespace {

constexpr UINT_PTR kSubclassId = 1;

int NextControlId() {
  // Ids start above 1000, so the first control gets 1001, and each call hands out a new one.
  static int next = 1000;
  return ++next;
}

win::Font MakeFont(const wchar_t* face, float points, bool bold) {
  LOGFONTW font{};
  const win::WindowDc screen(nullptr);
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  // The negative height asks for character height, not cell height. For example, 9 points at 96
  // dpi give −12, and at 120 dpi give −15.
  font.lfHeight = -static_cast<LONG>(std::lround(points * static_cast<float>(dpi) / 72.0f));
  font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return win::Font(CreateFontIndirectW(&font));
}

}  // namespace

HFONT DefaultFont() {
  // The default font is built once, on first use, and shared by every control that has no font of
  // its own.
  static const win::Font font = MakeFont(L"宋体", 9.0f, false);
  return font.get();
}

Control::Control(Form& form, std::wstring name, const Placement& place, bool visible)
    : form_(form), name_(std::move(name)), place_(place), visible_(visible),
      backBrush_(CreateSolidBrush(back_)) {
  // Registration happens before any window exists, so the form knows the control even if Create is
  // never called or fails.
  form_.Register(this);
}

Control::~Control() {
  // The control unregisters before the window goes, so the form stops routing to a control that is
  // partly destroyed.
  form_.Unregister(this);
  if (window_) {
    // Destroying a window raises focus and other messages; none may reach handlers
    // whose form is already half torn down.
    form_.BeginClosing();
    window_.reset();
  }
}

void Control::Create(const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND container) {
  const SIZE size = WindowPixels();
  window_.reset(CreateWindowExW(exStyle, windowClass, L"",
                            style | WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0),
                            PixelsX(place_.left), PixelsY(place_.top), size.cx, size.cy, container,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                            win::ThisModule(), nullptr));
  // If creation fails, the control is left without a window, name property, subclass or font.
  // Alive and the setters then treat it as windowless.
  if (!window_) return;
  // The name is stored as a global atom in a window property, so the window can be looked up by
  // name from outside the object.
  nameAtom_ = win::GlobalAtom(GlobalAddAtomW(name_.c_str()));
  SetPropW(window_, kNameProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(nameAtom_.get())));
  // The this pointer rides in the subclass data, which is how FromWindow and SubclassProc find the
  // object again.
  SetWindowSubclass(window_, SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), FALSE);
}

Control* Control::FromWindow(HWND window) {
  DWORD_PTR self = 0;
  // Only windows subclassed by SubclassProc under id 1 give a control; any other window, including
  // a null one, gives nullptr.
  if (!window || !GetWindowSubclass(window, SubclassProc, kSubclassId, &self)) return nullptr;
  return reinterpret_cast<Control*>(self);
}

SIZE Control::WindowPixels() const { return {PixelsX(place_.width), PixelsY(place_.height)}; }

void Control::ApplyPlacement() {
  if (!window_) return;
  const SIZE size = WindowPixels();
  SetWindowPos(window_, nullptr, PixelsX(place_.left), PixelsY(place_.top), size.cx, size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Control::Move(float left, float top, float width, float height) {
  // Negative sizes are clamped to zero. Position is kept as given.
  const Placement place{left, top, std::max(width, 0.0f), std::max(height, 0.0f)};
  // A move to where the control already is would still make the window lay out and
  // paint anew (a rich-text box of a long text takes tens of milliseconds for that).
  if (window_ && place.left == place_.left && place.top == place_.top &&
      place.width == place_.width && place.height == place_.height) {
    return;
  }
  place_ = place;
  ApplyPlacement();
}

void Control::SetVisible(bool visible) {
  visible_ = visible;
  if (!window_) return;
  // This compares against the style bit, not the stored flag, so a window hidden by other code is
  // still shown when asked. SW_SHOWNA shows it without activating.
  const bool shown = (GetWindowLongPtrW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != visible) ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

void Control::ZOrder() {
  if (window_) SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Control::SetForeColor(COLORREF color) {
  fore_ = color;
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void Control::SetBackColor(COLORREF color) {
  back_ = color;
  // OnColor hands this brush to the system, so it is replaced together with the colour.
  backBrush_.reset(CreateSolidBrush(color));
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void Control::SetFont(const wchar_t* face, float points, bool bold) {
  font_ = MakeFont(face, points, bold);
  if (window_) SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle()), TRUE);
}

HFONT Control::FontHandle() const { return font_ ? font_.get() : DefaultFont(); }

std::wstring Control::Text() const {
  if (!window_) return {};
  // The buffer makes room for the terminator, and the string is then cut to the count actually
  // copied, which may be shorter.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window_)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Control::Describe(JsonLine& line) const {
  line.Text("name", name_)
      .Text("kind", Kind())
      .Bool("visible", visible_)
      .Number("left", place_.left)
      .Number("top", place_.top)
      .Number("width", place_.width)
      .Number("height", place_.height)
      .Text("text", Text())
      .Number("color", static_cast<double>(fore_));
  if (!toolTip_.empty()) line.Text("toolTip", toolTip_);
  DescribePixels(window_, line);
}

void DescribePixels(HWND window, JsonLine& line) {
  RECT outer{};
  if (!window || !GetWindowRect(window, &outer)) return;
  // The screen position is saved before the rectangle is mapped into the parent's client
  // coordinates. A top-level window keeps screen coordinates for both.
  const POINT screen{outer.left, outer.top};
  if (HWND parent = GetParent(window); parent && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
    // MapWindowPoints converts both corners of the rectangle, passed as two points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&outer), 2);
  }
  JsonLine pixels;
  pixels.Number("left", outer.left)
      .Number("top", outer.top)
      .Number("width", outer.right - outer.left)
      .Number("height", outer.bottom - outer.top)
      .Number("screenLeft", screen.x)
      .Number("screenTop", screen.y);
  line.Object("pixels", pixels);
}

void Control::SetToolTipText(const std::wstring& text) {
  toolTip_ = text;
  form_.SetToolTip(window_, text);
}

void Control::OnNotify(WORD) {}

HBRUSH Control::OnColor(HDC dc) {
  SetTextColor(dc, fore_);
  SetBkColor(dc, back_);
  return backBrush_.get();
}

bool Control::Alive() const { return window_ != nullptr && !form_.Closing(); }

void Control::Raise(const std::function<void()>& handler) {
  // A copy runs, so a handler that unloads the form does not destroy itself mid-call.
  // Each handler is a boundary of its own: one that fails ends there, and the message
  // that raised it is still answered.
  if (!handler || form_.Closing()) return;
  win::AtBoundary([&] {
    const std::function<void()> running = handler;
    running();
  });
}

LRESULT Control::Default(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefSubclassProc(window_, message, wParam, lParam);
}

LRESULT Control::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  // Handlers run below may unload the form. The watch is checked after each one before the control
  // is touched again.
  const Watch watch = MakeWatch();
  switch (message) {
    case WM_LBUTTONDOWN:
      leftDown_ = true;
      // The press is only noted here. handled stays false, so default processing still runs.
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      handled = true;
      // Default processing runs first, so MouseUp and Click see a window that has finished its own
      // handling.
      const LRESULT result = Default(message, wParam, lParam);
      const int button = message == WM_LBUTTONUP   ? kLeftButton
                         : message == WM_RBUTTONUP ? kRightButton
                                                   : kMiddleButton;
      if (MouseUp && !form_.Closing()) {
        win::AtBoundary([&] {
          const std::function<void(int)> running = MouseUp;
          running(button);
        });
      }
      // Click needs the left press to have started on this control, and the exchange clears the
      // flag. A press elsewhere that is released here raises no Click.
      if (watch.Alive() && message == WM_LBUTTONUP && std::exchange(leftDown_, false) &&
          MouseRaisesClick()) {
        Raise(Click);
      }
      return result;
    }
    case WM_LBUTTONDBLCLK: {
      handled = true;
      const LRESULT result = Default(message, wParam, lParam);
      if (watch.Alive() && MouseRaisesClick()) Raise(DblClick);
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      handled = true;
      const LRESULT result = Default(message, wParam, lParam);
      // No watch check is needed here, because Raise itself skips handlers once the form is
      // closing.
      Raise(message == WM_SETFOCUS ? GotFocus : LostFocus);
      return result;
    }
    default:
      // Unlisted messages leave handled false, so SubclassProc passes them to the default
      // procedure.
      return 0;
  }
}

LRESULT CALLBACK Control::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self) {
  auto* control = reinterpret_cast<Control*>(self);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(window, SubclassProc, kSubclassId);
    RemovePropW(window, kNameProperty);
    // The window is already being destroyed. Releasing the handle keeps the owner from destroying
    // it a second time, and window_ reads null afterwards.
    control->window_.release();
    return DefSubclassProc(window, message, wParam, lParam);
  }
  bool handled = false;
  const LRESULT result =
      win::AtBoundary(LRESULT{0}, [&] { return control->OnMessage(message, wParam, lParam, handled); });
  return handled ? result : DefSubclassProc(window, message, wParam, lParam);
}

bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      // For WM_COMMAND, lParam is the sending control's window; menus and accelerators send 0,
      // which finds no control.
      if (Control* control = Control::FromWindow(reinterpret_cast<HWND>(lParam))) {
        control->OnNotify(HIWORD(wParam));
        result = 0;
        return true;
      }
      return false;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      if (Control* control = Control::FromWindow(reinterpret_cast<HWND>(lParam))) {
        // The returned brush paints the control's background, and the colours set on the DC style
        // its text.
        result = reinterpret_cast<LRESULT>(control->OnColor(reinterpret_cast<HDC>(wParam)));
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace controls
