/*
 * Creates and runs a kit form's window. The window procedure ties the window to its Form through
 * GWLP_USERDATA at WM_NCCREATE and unties it at WM_NCDESTROY. Each message goes first to the child
 * control it concerns, then to the derived form's OnFormMessage, then to the handling here. A
 * module-wide list of live forms lets exported calls map a handle back to a Form by comparison
 * alone. Controls register themselves, so Describe lists them in creation order.
 */
#include "form.h"

#include <commctrl.h>

#include <algorithm>

#include "boundary.h"
#include "control.h"
#include "json_line.h"
#include "kit_protocol.h"
#include "twips.h"
#include "this_module.h"

namespace controls {
namespace {

constexpr wchar_t kFormClass[] = L"PdForm";

// The forms of this module that are alive, for hosts in the same process that ask
// about a window (a window handle from elsewhere is only ever compared, never trusted).
std::vector<Form*>& LiveForms() {
  static std::vector<Form*> forms;
  return forms;
}

void RegisterFormClass(WNDPROC proc) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  // The class exists already when an earlier form of this module registered it, so only the first
  // form registers it.
  if (GetClassInfoExW(win::ThisModule(), kFormClass, &cls)) return;
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = proc;
  cls.hInstance = win::ThisModule();
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  cls.lpszClassName = kFormClass;
  RegisterClassExW(&cls);
}

}  // namespace

Form::Form(std::wstring name, const std::wstring& caption, float width, float height)
    : name_(std::move(name)), width_(width), height_(height) {
  LiveForms().push_back(this);
  RegisterFormClass(Proc);
  // The window procedure adopts the window at its first message (WM_NCCREATE).
  CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, caption.c_str(), WS_POPUP | WS_CLIPCHILDREN, 0, 0,
                  PixelsX(width), PixelsY(height), nullptr, nullptr, win::ThisModule(), this);
  // The property marks the window as a kit form for FindForms in any module; WM_NCDESTROY removes
  // it again.
  if (window_) SetPropW(window_, kFormProperty, reinterpret_cast<HANDLE>(1));
}

Form::~Form() {
  // The window is destroyed while this Form is still listed; the WM_NCDESTROY path clears the
  // window's pointer to this object.
  Close();
  std::erase(LiveForms(), this);
}

Form* Form::FromWindow(HWND window) {
  if (!window) return nullptr;
  for (Form* form : LiveForms()) {
    if (form->window_ == window) return form;
  }
  return nullptr;
}

void Form::Close() {
  // Set before destruction begins, so messages sent while the window goes skip OnFormMessage and
  // Form_Resize.
  closing_ = true;
  window_.reset();
}

void Form::SetToolTip(HWND control, const std::wstring& text) {
  if (!window_ || !control) return;
  if (!toolTip_) {
    toolTip_.reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                                   nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!toolTip_) return;
  }
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  // Deleting first means a second call for the same control replaces its text rather than adding a
  // duplicate tool. TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tip
  // watch that control's mouse itself.
  SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Form::Register(Control* control) { controls_.push_back(control); }

void Form::Unregister(Control* control) { std::erase(controls_, control); }

void Form::Dock(HWND host) {
  if (!window_ || !host || !IsWindow(host)) return;
  // A child window moves with its host and takes coordinates in the host's client area.
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  // WS_POPUP and WS_CHILD do not go together, so popup is swapped for child before SetParent.
  SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(WS_POPUP)) | WS_CHILD);
  SetParent(window_, host);
}

void Form::Show() {
  if (window_) ShowWindow(window_, SW_SHOW);
}

void Form::Hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
}

void Form::Move(float left, float top, float width, float height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (!window_) return;
  // Tells the WM_SIZE handling that width_ and height_ already hold the requested twips, so the
  // round trip through pixels does not overwrite them.
  moving_ = true;
  SetWindowPos(window_, nullptr, PixelsX(left), PixelsY(top), PixelsX(width), PixelsY(height),
               SWP_NOZORDER | SWP_NOACTIVATE);
  moving_ = false;
}

bool Form::Minimized() const { return window_ && IsIconic(window_); }

std::wstring Form::Describe() const {
  JsonLine self;
  self.Text("name", name_)
      .Text("kind", L"form")
      .Bool("visible", window_ && IsWindowVisible(window_))
      .Number("left", left_)
      .Number("top", top_)
      .Number("width", width_)
      .Number("height", height_);
  if (window_) {
    wchar_t caption[256];
    GetWindowTextW(window_, caption, 256);
    self.Text("text", caption);
  }
  DescribePixels(window_, self);
  DescribeForm(self);
  std::wstring lines = self.Str() + L"\n";
  for (const Control* control : controls_) {
    JsonLine line;
    control->Describe(line);
    lines += line.Str() + L"\n";
  }
  return lines;
}

LRESULT CALLBACK Form::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return win::AtBoundary(LRESULT{0}, [&] { return Dispatch(window, message, wParam, lParam); });
}

LRESULT Form::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // lpCreateParams is the Form given to CreateWindowExW. Storing it lets later messages find the
  // object, and window_ is set before CreateWindowExW has even returned.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    reinterpret_cast<Form*>(create->lpCreateParams)->window_.reset(window);
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    RemovePropW(window, kFormProperty);
    // release drops the handle without destroying the window, which is already on its way out.
    form->window_.release();
    form->closing_ = true;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return form->OnMessage(message, wParam, lParam);
}

LRESULT Form::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT routed = 0;
  // Routing comes before the closing check, so child controls still get WM_COMMAND and colour
  // messages while the form closes.
  if (RouteToControl(message, wParam, lParam, routed)) return routed;
  LRESULT own = 0;
  if (!closing_ && OnFormMessage(message, wParam, lParam, own)) return own;
  switch (message) {
    case WM_SIZE:
      // A user resize reads the outer rectangle back into twips. A Move or a minimize leaves the
      // stored size alone, so a minimized form keeps reporting its restored size.
      if (!moving_ && wParam != SIZE_MINIMIZED) {
        RECT outer{};
        GetWindowRect(window_, &outer);
        width_ = TwipsX(outer.right - outer.left);
        height_ = TwipsY(outer.bottom - outer.top);
      }
      if (!closing_) Form_Resize();
      return 0;
    case WM_CLOSE:
      // A docked form goes only when its host unloads it.
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace controls
