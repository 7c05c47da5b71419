#pragma once
// iButton: a child window that draws itself from a skin, one frame per look side by side
// (normal, hover, pressed, disabled; a toggle button has the same four again for its set
// state). It centres a caption over the frame, follows the pointer itself with a 50 ms
// timer so the hover look comes and goes without the container's help, draws a focus
// rectangle and raises VB-style button events.
//
// Its surface keeps a persistent image: all drawing goes into an off-screen bitmap that
// WM_PAINT copies to the window, so the look survives being covered. With a transparent
// back style, the pixels of the mask picture in the mask colour (kMaskColor) are cut
// out of the window: there the container shows through and clicks pass to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "button_accessible.h"
#include "control.h"
#include "frame_layout.h"
#include "picture.h"
#include "property_bag.h"
#include "timer.h"

namespace controls {

class IButton : public Control {
 public:
  // Magenta: the see-through colour of a transparent button's mask picture.
  static constexpr COLORREF kMaskColor = RGB(255, 0, 255);
  static constexpr UINT kHoverInterval = 50;  // milliseconds
  // Window class of every iButton, so hosts and tools can tell one from other windows.
  static constexpr wchar_t kWindowClass[] = L"PdIButton";

  IButton(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);
  ~IButton() override;

  // Design values: read in the order BackPicture, Enabled, cBackStyle, Caption, Style,
  // AutoSize, cForeColor, cFont, cDrawMode (nothing is cut until the first show);
  // written in the order BackPicture, Enabled, Style, cBackStyle, Caption, AutoSize,
  // cFont, cDrawMode, cForeColor.
  void ReadProperties(PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  // Properties. Every set except Value reports the property by name to PropertyChanged.
  const PicturePtr& BackPicture() const { return backPicture_; }
  void SetBackPicture(PicturePtr picture);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::int32_t cBackStyle() const { return backStyle_; }  // a BackStyle
  void SetcBackStyle(std::int32_t style);
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  std::int32_t Style() const { return style_; }  // a ButtonStyle
  void SetStyle(std::int32_t style);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);
  COLORREF cForeColor() const { return foreColor_; }
  void SetcForeColor(COLORREF color);
  const FontSpec& cFont() const { return fontSpec_; }
  void SetcFont(const FontSpec& font);
  std::int16_t cDrawMode() const { return drawMode_; }  // R2_* raster mode
  void SetcDrawMode(std::int16_t mode);
  bool Value() const { return value_; }
  void SetValue(bool value);
  HWND hwnd() const { return Hwnd(); }
  HDC hdc() const { return surface_.get(); }
  // A copy of the persistent image as it is now.
  PicturePtr Image() const;
  // The picture whose non-mask-colour pixels make up a transparent button; may be null.
  const PicturePtr& MaskPicture() const { return maskPicture_; }

  // The name screen readers and automation tools read: this when set (an icon button's
  // name, given by its form), otherwise the caption.
  void SetAccessibleName(std::wstring name) { accessibleName_ = std::move(name); }
  std::wstring AccessibleName() const { return accessibleName_.empty() ? caption_ : accessibleName_; }

  // Makes `action` (a ButtonState number) the current state and paints it, when it differs
  // from the current state or `completePaint` asks for a paint anyway.
  void cMouseAction(std::int32_t action, bool completePaint);

  // What the button shows now (for hosts, tests and the workbench's dump).
  int CurrentState() const { return state_; }
  int FrameOnShow() const;
  bool Hovering() const { return hover_; }
  bool HoverTimerRunning() const { return timer_.Enabled(); }
  FrameLayout Frames() const { return layout_; }
  // Paints of the surface so far (each clear, frame and caption counts once) and hover
  // timer ticks handled so far.
  long PaintCount() const { return paints_; }
  long TickCount() const { return ticks_; }

  const wchar_t* Kind() const override { return L"ibutton"; }
  std::wstring Text() const override { return caption_; }
  // Adds state, frame, value, hover, caption, paints and the events raised since the
  // last description, in order.
  void Describe(JsonLine& line) const override;

  // Events, in their declared order. Button: 1 left, 2 right, 4 middle; Shift: 1 Shift,
  // 2 Ctrl, 4 Alt; X, Y in twips within the control.
  // Click is the base's Click.
  std::function<void(short& button, short& shift, float& x, float& y)> MouseDown;
  std::function<void(short& keyCode, short& shift)> KeyDown;
  std::function<void(short& keyCode, short& shift)> KeyUP;
  std::function<void(short& keyAscii)> KeyPress;
  std::function<void(short& button, short& shift, float& x, float& y)> MouseUp;
  std::function<void(short& button, short& shift, float& x, float& y)> MouseMove;
  std::function<void()> MouseOut;
  std::function<void()> MouseOver;
  std::function<void()> DBClick;
  // The container's "property changed" report, with the property's name.
  std::function<void(const wchar_t* property)> PropertyChanged;


 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  struct Frame;

  void CutFrames();
  void Paint(ButtonState state);
  const PicturePtr& FrameAtSize(int index, int width, int height);
  void PaintStateNow();
  void DrawFocus();
  void ResizeSurface();
  void ApplyFont();
  void ApplyMask();
  void SizeToFrames();
  bool PointerOver() const;
  ButtonState StateNowFor() const;
  void OnTick();
  void OnMouseButton(UINT message, WPARAM wParam, LPARAM lParam);
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnKey(UINT message, WPARAM wParam);
  void Changed(const wchar_t* property);
  void Log(const wchar_t* event) const;
  // What the accessible object reports, and its default action (a click, as Enter's).
  AccessibleFacts Facts() const;
  void PressFromAccessibility();

  PicturePtr backPicture_;
  bool enabled_ = true;
  BackStyle backStyle_ = kOpaqueBack;
  std::wstring caption_;
  ButtonStyle style_ = kPushButton;
  bool autoSize_ = true;
  COLORREF foreColor_ = RGB(0, 0, 0);
  FontSpec fontSpec_;
  std::int16_t drawMode_ = R2_COPYPEN;
  bool value_ = false;

  ButtonState state_ = kStateNormal;
  bool hover_ = false;
  bool leftDown_ = false;
  short lastButton_ = 0;
  bool captured_ = false;
  bool shown_ = false;
  std::vector<Frame> frames_;
  bool framesReady_ = false;
  FrameLayout layout_;
  PicturePtr maskPicture_;
  Timer timer_{kHoverInterval};

  win::MemoryDc surface_;
  win::Bitmap surfaceBitmap_;
  win::Font font_;
  // Declared after the surface and what it holds, so the selections are undone first.
  win::Selection surfaceBitmapSelection_;
  win::Selection surfaceFontSelection_;
  SIZE surfaceSize_{0, 0};

  bool regionSet_ = false;
  long paints_ = 0;
  long ticks_ = 0;
  mutable std::vector<std::wstring> events_;
  std::wstring accessibleName_;
  // Made when a client first asks; disconnects the object when the button goes.
  std::unique_ptr<AccessibleLink> accessible_;
};

}  // namespace controls
