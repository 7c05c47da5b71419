#pragma once
// Base of the kit's controls: a real child window that carries its name, keeps its
// place in twips relative to its container, remembers its own Visible flag and raises
// VB-style events to the form's handlers.
#include <windows.h>

#include <functional>
#include <string>

#include "gdi.h"
#include "window.h"
#include "json_line.h"
#include "life_token.h"
#include "owner.h"

namespace controls {

class Form;

struct Placement {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
};

// Mouse button numbers and shift-key bits as the controls' events report them.
constexpr short kLeftButton = 1;
constexpr short kRightButton = 2;
constexpr short kMiddleButton = 4;
constexpr short kShiftMask = 1;
constexpr short kCtrlMask = 2;
constexpr short kAltMask = 4;

class Control {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  HWND Hwnd() const { return window_; }
  const std::wstring& Name() const { return name_; }
  Form& Owner() const { return form_; }

  float Left() const { return place_.left; }
  float Top() const { return place_.top; }
  float Width() const { return place_.width; }
  float Height() const { return place_.height; }
  virtual void Move(float left, float top, float width, float height);
  void SetLeft(float v) { Move(v, place_.top, place_.width, place_.height); }
  void SetTop(float v) { Move(place_.left, v, place_.width, place_.height); }
  void SetWidth(float v) { Move(place_.left, place_.top, v, place_.height); }
  void SetHeight(float v) { Move(place_.left, place_.top, place_.width, v); }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool visible);
  // Sets the Visible flag only; the window follows at SyncVisible (or the next
  // SetVisible). For changes that other handlers may take back before anyone sees them.
  void SetVisibleDeferred(bool visible) { visible_ = visible; }
  void SyncVisible() { SetVisible(visible_); }
  // Brings the window above its siblings (the topmost of its container).
  void ZOrder();

  COLORREF ForeColor() const { return fore_; }
  void SetForeColor(COLORREF color);
  COLORREF BackColor() const { return back_; }
  void SetBackColor(COLORREF color);

  // A font of the given face, size in points and weight, in place of the kit's default.
  void SetFont(const wchar_t* face, float points, bool bold);
  HFONT FontHandle() const;

  // The window's text (caption or content).
  virtual std::wstring Text() const;

  // Adds this control's line to a form description.
  virtual void Describe(JsonLine& line) const;
  // The tip shown while the mouse rests on the control.
  void SetToolTipText(const std::wstring& text);
  const std::wstring& ToolTipText() const { return toolTip_; }
  virtual const wchar_t* Kind() const = 0;

  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  // Button: 1 left, 2 right, 4 middle.
  std::function<void(int button)> MouseUp;

  // Notification (WM_COMMAND code) the container received from this control.
  virtual void OnNotify(WORD code);
  // Colours for WM_CTLCOLOR*; returns the background brush.
  HBRUSH OnColor(HDC dc);

  // The control of this module behind a window, or null.
  static Control* FromWindow(HWND window);

 protected:
  Control(Form& form, std::wstring name, const Placement& place, bool visible);

  // Creates the window inside `container` (the form's window or a picture box).
  void Create(const wchar_t* windowClass, DWORD style, DWORD exStyle, HWND container);
  // Messages the control handles itself; `handled` false passes them on.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);
  // Pixel size the window is given for the twips size (a drop-down list is taller).
  virtual SIZE WindowPixels() const;
  // Whether mouse clicks on the window raise Click and DblClick (lists and buttons
  // raise them from their notifications instead).
  virtual bool MouseRaisesClick() const { return true; }

  // Runs a handler unless the form is being unloaded.
  void Raise(const std::function<void()>& handler);
  bool Alive() const;
  Watch MakeWatch() const { return life_.MakeWatch(); }

  win::Window window_;

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
  void ApplyPlacement();

  Form& form_;
  std::wstring name_;
  Placement place_;
  bool visible_;
  COLORREF fore_ = 0;
  COLORREF back_ = RGB(255, 255, 255);
  win::Brush backBrush_;
  win::Font font_;
  win::GlobalAtom nameAtom_;
  bool leftDown_ = false;
  std::wstring toolTip_;
  LifeToken life_;
};

// Routes a container's WM_COMMAND and WM_CTLCOLOR* to the child control they concern;
// false when the message is not for a control of this module.
bool RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Adds `window`'s rectangle as the screen shows it: "pixels" with left and top in its
// container's client area (the screen's for a window of its own), width, height and
// the top left corner on the screen (screenLeft, screenTop).
void DescribePixels(HWND window, JsonLine& line);

// The kit's default control font, created once per module.
HFONT DefaultFont();

}  // namespace controls
