/*
 * Draws a skinned button of its own. The back picture is cut into frames, and each paint lays
 * background, the frame for the current look and a centred caption onto an off-screen memory
 * surface, which WM_PAINT copies to the window. Look changes go through cMouseAction. A timer
 * started when the pointer enters polls it, so the hover look and MouseOut follow the pointer
 * without further mouse messages. A Watch taken before each raise stops the code once a handler
 * has destroyed the button. A transparent button clips its window to a region traced from a mask
 * picture.
 */
#include "i_button.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>

#include "boundary.h"
#include "form.h"
#include "json_line.h"
#include "twips.h"
#include "this_module.h"


namespace controls {
namespace {

using Palette = win::GdiObject<HPALETTE>;

// Skins are drawn for 96 dpi: a skin pixel is fifteen twips whatever the screen's
// resolution, and the button shows its frame enlarged to its size.
constexpr float kSkinTwipsPerPixel = kPictureTwipsPerPixel;

// A 256-colour palette device, and the version number every LOGPALETTE carries.
constexpr int kPaletteEntries = 256;
constexpr WORD kLogPaletteVersion = 0x300;

template <typename T>
T ValueOr(const PropertyValue& value, T fallback) {
  // get_if gives null when the bag holds another alternative, so a value of the wrong type falls
  // back like a missing one.
  const T* held = std::get_if<T>(&value);
  return held ? *held : fallback;
}

short ShiftState(WPARAM keys) {
  short shift = 0;
  if (keys & MK_SHIFT) shift |= kShiftMask;
  if (keys & MK_CONTROL) shift |= kCtrlMask;
  // Mouse messages carry Shift and Ctrl in wParam but not Alt, so Alt is read from the key state;
  // a negative value means the key is down.
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

short KeyShiftState() {
  short shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftMask;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlMask;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltMask;
  return shift;
}

short ButtonOf(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      return kLeftButton;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return kRightButton;
    default:
      // Every other message, the middle-button ones included, maps to the middle button; the only
      // caller passes button messages.
      return kMiddleButton;
  }
}

// Runs an event handler that takes its arguments by reference. Each handler is a
// boundary of its own: one that fails ends there and the button still updates its look.
template <typename Handler, typename... Args>
void RaiseWith(const Form& form, const Handler& handler, Args&... args) {
  if (!handler || form.Closing()) return;
  win::AtBoundary([&] {
    // The handler is copied before it runs, so a handler that reassigns or clears its own
    // std::function does not destroy the object being executed.
    const Handler running = handler;
    running(args...);
  });
}

win::Font MakeFont(const FontSpec& want) {
  LOGFONTW font{};
  const win::WindowDc screen(nullptr);
  // Points become pixels at the screen's vertical dpi, or 96 without a screen DC. For example, 9
  // points at 96 dpi is 9*96/72 = 12, stored as -12 so that it sets the character height rather
  // than the cell height.
  const int dpi = screen.Get() ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  font.lfHeight = -static_cast<LONG>(std::lround(want.points * static_cast<float>(dpi) / 72.0f));
  font.lfWeight = want.bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = want.italic;
  font.lfUnderline = want.underline;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, want.face.c_str(), LF_FACESIZE);
  return win::Font(CreateFontIndirectW(&font));
}

// A copy of what `dc` shows in (0, 0, width, height), as a picture of its own.
PicturePtr Snapshot(HDC dc, int width, int height) {
  if (!dc || width <= 0 || height <= 0) return nullptr;
  win::Bitmap copy(CreateCompatibleBitmap(dc, width, height));
  if (!copy) return nullptr;
  {
    win::MemoryDc target(CreateCompatibleDC(dc));
    if (!target) return nullptr;
    win::SelectGuard select(target.get(), copy.get());
    // The inner block ends the selection and frees the memory DC before FromBitmapCopy reads the
    // bitmap.
    BitBlt(target.get(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
  }
  return Picture::FromBitmapCopy(copy.get());
}

// The part of a width x height window that the mask's non-mask-colour pixels cover; the
// mask is scaled to the window when their sizes differ.
win::Region MaskRegion(const Picture& mask, int width, int height, COLORREF maskColor) {
  if (width <= 0 || height <= 0 || mask.Width() <= 0 || mask.Height() <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = mask.Width();
  // A negative height asks for a top-down DIB, so row y of `bits` is row y of the picture.
  info.bmiHeader.biHeight = -mask.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> bits(static_cast<size_t>(mask.Width()) * static_cast<size_t>(mask.Height()));
  const win::WindowDc screen(nullptr);
  if (!GetDIBits(screen.Get(), mask.Handle(), 0, static_cast<UINT>(mask.Height()), bits.data(), &info,
                 DIB_RGB_COLORS)) {
    return nullptr;
  }
  // 0x00RRGGBB in the DIB; COLORREF is 0x00BBGGRR.
  const DWORD see = (static_cast<DWORD>(GetRValue(maskColor)) << 16) |
                    (static_cast<DWORD>(GetGValue(maskColor)) << 8) | GetBValue(maskColor);
  std::vector<RECT> runs;
  for (int y = 0; y < height; ++y) {
    // Nearest-neighbour sampling: window row y reads mask row y*maskHeight/height. A 40-row mask
    // on an 80-row window gives rows 0,0,1,1,…, and the 64-bit product cannot overflow.
    const int my = static_cast<int>(static_cast<long long>(y) * mask.Height() / height);
    int start = -1;
    // x runs one past the last column, where solid is false, so a run that reaches the right edge
    // is still closed and recorded.
    for (int x = 0; x <= width; ++x) {
      bool solid = false;
      if (x < width) {
        const int mx = static_cast<int>(static_cast<long long>(x) * mask.Width() / width);
        solid = (bits[static_cast<size_t>(my) * static_cast<size_t>(mask.Width()) + static_cast<size_t>(mx)] &
                 0xFFFFFF) != see;
      }
      if (solid && start < 0) start = x;
      if (!solid && start >= 0) {
        // Each run of solid pixels becomes a one-pixel-high rectangle; ExtCreateRegion unites them
        // into the window's shape.
        runs.push_back({start, y, x, y + 1});
        start = -1;
      }
    }
  }
  std::vector<char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
  header->dwSize = sizeof(RGNDATAHEADER);
  header->iType = RDH_RECTANGLES;
  header->nCount = static_cast<DWORD>(runs.size());
  header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
  header->rcBound = {0, 0, width, height};
  if (!runs.empty()) {
    std::memcpy(data.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
  }
  return win::Region(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()),
                                     reinterpret_cast<const RGNDATA*>(data.data())));
}

const wchar_t* ButtonClass() {
  // The static's initializer registers the class on first use, once. CS_DBLCLKS is what makes the
  // WM_*DBLCLK messages handled below arrive.
  static const wchar_t* const name = [] {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof(cls);
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = win::ThisModule();
    cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    cls.lpszClassName = IButton::kWindowClass;
    RegisterClassExW(&cls);
    return IButton::kWindowClass;
  }();
  return name;
}

}  // namespace

// One cut look of the skin, with the palette it was cut with on a 256-colour device.
struct IButton::Frame {
  PicturePtr picture;
  Palette palette;
  // The picture resampled to the button's size, when that differs from the frame's.
  PicturePtr scaled;
};

IButton::IButton(Form& form, HWND container, std::wstring name, const Placement& place, bool visible)
    : Control(form, std::move(name), place, visible) {
  Create(ButtonClass(), WS_TABSTOP, 0, container);
  if (!window_) return;
  const win::WindowDc windowDc(window_);
  // All drawing goes to this memory DC. Its initial text colour and ROP2 become the starting
  // cForeColor and cDrawMode, which design values may replace.
  surface_.reset(CreateCompatibleDC(windowDc.Get()));
  if (surface_) {
    SetBkMode(surface_.get(), TRANSPARENT);
    foreColor_ = GetTextColor(surface_.get());
    drawMode_ = static_cast<std::int16_t>(GetROP2(surface_.get()));
  }
  ApplyFont();
  ResizeSurface();
  timer_.Tick = [this] { OnTick(); };
  // Its first tick, with the pointer elsewhere, settles the initial look and stops it.
  timer_.SetEnabled(true);
  // With no back picture yet this only paints the current state; the skin is cut again at the
  // first WM_PAINT.
  CutFrames();
}

IButton::~IButton() {
  // The handler is cleared before the timer stops, so a tick still pending finds nothing to call.
  timer_.Tick = nullptr;
  timer_.SetEnabled(false);
}

// ---- design values ----

void IButton::ReadProperties(PropertyBag& bag) {
  backPicture_ = ValueOr<PicturePtr>(bag.Read(L"BackPicture", PicturePtr()), nullptr);
  enabled_ = ValueOr<bool>(bag.Read(L"Enabled", true), true);
  if (window_) EnableWindow(window_, enabled_);
  backStyle_ = static_cast<BackStyle>(
      ValueOr<std::int32_t>(bag.Read(L"cBackStyle", std::int32_t{kOpaqueBack}), kOpaqueBack));
  caption_ = ValueOr<std::wstring>(bag.Read(L"Caption", std::wstring()), L"");
  style_ = static_cast<ButtonStyle>(
      ValueOr<std::int32_t>(bag.Read(L"Style", std::int32_t{kPushButton}), kPushButton));
  autoSize_ = ValueOr<bool>(bag.Read(L"AutoSize", true), true);
  // foreColor_ and drawMode_ default to the values already in the surface, so a design without
  // them keeps the DC's.
  foreColor_ = static_cast<COLORREF>(ValueOr<std::int32_t>(
      bag.Read(L"cForeColor", static_cast<std::int32_t>(foreColor_)), static_cast<std::int32_t>(foreColor_)));
  // Values that live in the surface DC are applied as they are read. Nothing is recut or repainted
  // here; the first WM_PAINT does that.
  if (surface_) SetTextColor(surface_.get(), foreColor_);
  fontSpec_ = ValueOr<FontSpec>(bag.Read(L"cFont", fontSpec_), fontSpec_);
  ApplyFont();
  drawMode_ = static_cast<std::int16_t>(
      ValueOr<std::int32_t>(bag.Read(L"cDrawMode", std::int32_t{drawMode_}), drawMode_));
  if (surface_) SetROP2(surface_.get(), drawMode_);
}

void IButton::WriteProperties(PropertyBag& bag) const {
  bag.Write(L"BackPicture", backPicture_, PropertyValue(PicturePtr()));
  bag.Write(L"Enabled", enabled_, PropertyValue(true));
  bag.Write(L"Style", std::int32_t{style_}, PropertyValue(std::int32_t{kPushButton}));
  bag.Write(L"cBackStyle", std::int32_t{backStyle_}, PropertyValue(std::int32_t{kOpaqueBack}));
  bag.Write(L"Caption", caption_, PropertyValue(std::wstring()));
  bag.Write(L"AutoSize", autoSize_, PropertyValue(true));
  bag.Write(L"cFont", fontSpec_, std::nullopt);
  bag.Write(L"cDrawMode", std::int32_t{drawMode_}, std::nullopt);
  bag.Write(L"cForeColor", static_cast<std::int32_t>(foreColor_), std::nullopt);
}

// ---- properties ----

void IButton::Changed(const wchar_t* property) { RaiseWith(Owner(), PropertyChanged, property); }

void IButton::SetBackPicture(PicturePtr picture) {
  backPicture_ = std::move(picture);
  Changed(L"BackPicture");
  CutFrames();
}

void IButton::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (window_) EnableWindow(window_, enabled);
  Changed(L"Enabled");
  cMouseAction(StateNowFor(), true);
}

void IButton::SetcBackStyle(std::int32_t style) {
  backStyle_ = static_cast<BackStyle>(style);
  if (BackColor() == 0) maskPicture_ = nullptr;
  Changed(L"cBackStyle");
  Paint(StateNowFor());
}

void IButton::SetCaption(const std::wstring& caption) {
  caption_ = caption;
  Changed(L"Caption");
  Paint(StateNowFor());
}

void IButton::SetStyle(std::int32_t style) {
  style_ = static_cast<ButtonStyle>(style);
  // Only a toggle button keeps a set Value.
  if (style_ != kToggleButton) value_ = false;
  Changed(L"Style");
  CutFrames();
}

void IButton::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  Changed(L"AutoSize");
  // Turning AutoSize off keeps the current size. Turning it on recuts, and CutFrames then sizes
  // the button to the frames.
  if (autoSize_) CutFrames();
}

void IButton::SetcForeColor(COLORREF color) {
  foreColor_ = color;
  if (surface_) SetTextColor(surface_.get(), color);
  Changed(L"cForeColor");
  Paint(StateNowFor());
}

void IButton::SetcFont(const FontSpec& font) {
  fontSpec_ = font;
  ApplyFont();
  Changed(L"cFont");
  Paint(StateNowFor());
}

void IButton::SetcDrawMode(std::int16_t mode) {
  drawMode_ = mode;
  if (surface_) SetROP2(surface_.get(), mode);
  Changed(L"cDrawMode");
  Paint(StateNowFor());
}

void IButton::SetValue(bool value) {
  // A push button's Value stays false whatever is asked, and nothing is repainted.
  if (style_ != kToggleButton) {
    value_ = false;
    return;
  }
  value_ = value;
  cMouseAction(StateNowFor(), true);
}

PicturePtr IButton::Image() const { return Snapshot(surface_.get(), surfaceSize_.cx, surfaceSize_.cy); }

// -1 means no frame on show, both before the cut and when the index runs past the frames. For
// example, a toggle that is pressed and set has index 2 + 4*1 = 6 of 8.
int IButton::FrameOnShow() const {
  if (!framesReady_) return -1;
  const int index = FrameIndex(state_, style_, value_);
  return index >= 0 && index < static_cast<int>(frames_.size()) ? index : -1;
}

void IButton::ApplyFont() {
  if (!surface_) return;
  win::Font font = MakeFont(fontSpec_);
  if (!font) return;
  // The new font is selected before the move releases the old one held in font_, so the surface
  // never holds a deleted font.
  surfaceFontSelection_.Select(surface_.get(), font.get());
  font_ = std::move(font);
}

// ---- frames and painting ----

void IButton::CutFrames() {
  // Everything is reset first. A failed cut leaves no frames and framesReady_ false, and Paint
  // then draws background and caption only.
  frames_.clear();
  framesReady_ = false;
  layout_ = {};
  if (backPicture_ && surface_) {
    // For example, a 400 x 40 push-button skin gives four frames 400/5 = 80 pixels wide. A toggle
    // skin of the same size gives eight frames 40 pixels wide.
    layout_ = CutLayout(backPicture_->Width(), backPicture_->Height(), style_);
    win::MemoryDc source(CreateCompatibleDC(surface_.get()));
    if (source && layout_.width > 0 && layout_.height > 0) {
      win::SelectGuard skin(source.get(), backPicture_->Handle());
      const bool palette = (GetDeviceCaps(source.get(), RASTERCAPS) & RC_PALETTE) &&
                           GetDeviceCaps(source.get(), SIZEPALETTE) == kPaletteEntries;
      for (int i = 0; i < layout_.count; ++i) {
        Frame frame;
        win::MemoryDc target(CreateCompatibleDC(source.get()));
        win::Bitmap bitmap(CreateCompatibleBitmap(source.get(), layout_.width, layout_.height));
        if (!target || !bitmap) break;
        {
          win::SelectGuard select(target.get(), bitmap.get());
          HPALETTE oldPalette = nullptr;
          if (palette) {
            // On a 256-colour device the frame keeps the system palette it was cut with.
            std::vector<char> store(sizeof(LOGPALETTE) + (kPaletteEntries - 1) * sizeof(PALETTEENTRY));
            auto* logical = reinterpret_cast<LOGPALETTE*>(store.data());
            logical->palVersion = kLogPaletteVersion;
            logical->palNumEntries = kPaletteEntries;
            GetSystemPaletteEntries(source.get(), 0, kPaletteEntries, logical->palPalEntry);
            frame.palette.reset(CreatePalette(logical));
            if (frame.palette) {
              oldPalette = SelectPalette(target.get(), frame.palette.get(), FALSE);
              RealizePalette(target.get());
            }
          }
          // Frame i is the slice that starts i frame widths from the skin's left edge.
          BitBlt(target.get(), 0, 0, layout_.width, layout_.height, source.get(), i * layout_.width, 0,
                 SRCCOPY);
          // The frame's palette is deselected before the target DC is freed, so the palette stays
          // with the frame.
          if (oldPalette) SelectPalette(target.get(), oldPalette, FALSE);
        }
        frame.picture = Picture::FromBitmapCopy(bitmap.get());
        if (!frame.picture) break;
        frames_.push_back(std::move(frame));
      }
    }
    // The frames count only when all layout_.count of them were cut; a partial cut (a failed DC,
    // bitmap or copy) is dropped whole.
    if (static_cast<int>(frames_.size()) == layout_.count && layout_.count > 0) {
      if (autoSize_) SizeToFrames();
      framesReady_ = true;
    } else {
      frames_.clear();
    }
  }
  // Every path ends with a repaint in the current look, cut or not.
  cMouseAction(StateNowFor(), true);
}

void IButton::SizeToFrames() {
  if (layout_.width <= 0 || layout_.height <= 0) return;
  // For example, an 80 x 40 pixel frame makes the button 1200 x 600 twips on any screen.
  const float width = static_cast<float>(layout_.width) * kSkinTwipsPerPixel;
  const float height = static_cast<float>(layout_.height) * kSkinTwipsPerPixel;
  // Moving only on a difference ends the WM_SIZE → SizeToFrames → Move chain after one round.
  if (Width() != width || Height() != height) Control::Move(Left(), Top(), width, height);
}

void IButton::ResizeSurface() {
  if (!surface_ || !window_) return;
  RECT client{};
  GetClientRect(window_, &client);
  // At least 1 x 1, so a zero-sized window still gets a valid bitmap. The bitmap is replaced only
  // when the client size changes.
  const SIZE size{std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
  if (surfaceBitmap_ && size.cx == surfaceSize_.cx && size.cy == surfaceSize_.cy) return;
  const win::WindowDc windowDc(window_);
  win::Bitmap bitmap(CreateCompatibleBitmap(windowDc.Get(), size.cx, size.cy));
  if (!bitmap) return;
  // As with the font, the new bitmap is selected before the move assignment destroys the old one.
  surfaceBitmapSelection_.Select(surface_.get(), bitmap.get());
  surfaceBitmap_ = std::move(bitmap);
  surfaceSize_ = size;
}

void IButton::cMouseAction(std::int32_t action, bool completePaint) {
  // completePaint forces a repaint of an unchanged look. Without it, a repeat of the current state
  // does nothing, which keeps ticks and mouse moves from repainting.
  if (action == state_ && !completePaint) return;
  state_ = static_cast<ButtonState>(action);
  Paint(state_);
}

ButtonState IButton::StateNowFor() const { return StateNow(enabled_, leftDown_, PointerOver()); }

void IButton::PaintStateNow() { cMouseAction(StateNowFor(), true); }

void IButton::Paint(ButtonState state) {
  if (!surface_ || !window_) return;
  ++paints_;
  const HDC dc = surface_.get();
  const int width = static_cast<int>(surfaceSize_.cx);
  const int height = static_cast<int>(surfaceSize_.cy);
  RECT all{0, 0, width, height};
  {
    // The whole surface is filled each time, so where no frame is drawn, BackColor shows.
    win::Brush back(CreateSolidBrush(BackColor()));
    FillRect(dc, &all, back.get());
  }
  const int index = FrameIndex(state, style_, value_);
  if (framesReady_ && index >= 0 && index < static_cast<int>(frames_.size())) {
    const PicturePtr& frame = frames_[static_cast<size_t>(index)].picture;
    // An opaque button draws the cached resample. A transparent auto-sized button masks with the
    // frame itself. A transparent button of another size masks with a snapshot of the stretched
    // frame, so the mask has the window's own size.
    if (backStyle_ != kTransparentBack) {
      FrameAtSize(index, width, height)->DrawStretched(dc, width, height);
    } else if (autoSize_) {
      maskPicture_ = frame;
      frame->DrawStretched(dc, width, height);
    } else {
      frame->DrawStretched(dc, width, height);
      // Taken before the caption is drawn, so the window's shape follows the skin alone.
      maskPicture_ = Snapshot(dc, width, height);
    }
  }
  ApplyMask();
  if (!caption_.empty()) {
    SIZE text{};
    GetTextExtentPoint32W(dc, caption_.c_str(), static_cast<int>(caption_.size()), &text);
    // Centred in twips, as the caption has always been placed; pressed moves it by one
    // pixel's worth of twips right and down.
    const float textWidth = TwipsX(text.cx);
    const float textHeight = TwipsY(text.cy);
    // For example, a 1200-twip-wide button with a 900-twip caption starts it at 1200/2 - 900/2 =
    // 150 twips; nearbyint keeps whole twips.
    float x = std::nearbyint(Width() / 2 - textWidth / 2);
    float y = std::nearbyint(Height() / 2 - textHeight / 2);
    if (state == kStatePressed) {
      x += kSkinTwipsPerPixel;
      y += kSkinTwipsPerPixel;
    }
    SetTextColor(dc, foreColor_);
    SetROP2(dc, drawMode_);
    TextOutW(dc, PixelsX(x), PixelsY(y), caption_.c_str(), static_cast<int>(caption_.size()));
  }
  // The surface reaches the screen at the next WM_PAINT; FALSE leaves the background unerased.
  InvalidateRect(window_, nullptr, FALSE);
}

const PicturePtr& IButton::FrameAtSize(int index, int width, int height) {
  Frame& frame = frames_[static_cast<size_t>(index)];
  // At the frame's own size the original is used and no resample is kept.
  if (frame.picture->Width() == width && frame.picture->Height() == height) return frame.picture;
  // On a screen finer than the skin's 96 dpi the frame is enlarged smoothly, once per
  // size, so the button shows its one look at the size of its window. A transparent
  // button keeps the plain enlargement: blending would mix the see-through colour into
  // the edges.
  if (!frame.scaled || frame.scaled->Width() != width || frame.scaled->Height() != height) {
    frame.scaled = frame.picture->Scaled(width, height);
  }
  // If resampling fails, the unscaled picture is used, and DrawStretched still fills the window.
  return frame.scaled ? frame.scaled : frame.picture;
}

void IButton::ApplyMask() {
  if (!window_) return;
  if (backStyle_ == kTransparentBack && maskPicture_) {
    win::Region region = MaskRegion(*maskPicture_, surfaceSize_.cx, surfaceSize_.cy, kMaskColor);
    // The window owns the region from here on.
    if (region && SetWindowRgn(window_, region.get(), TRUE)) {
      region.release();
      regionSet_ = true;
    }
  } else if (regionSet_) {
    // Clearing the region gives the window its full rectangle back once it is no longer
    // transparent or has no mask.
    SetWindowRgn(window_, nullptr, TRUE);
    regionSet_ = false;
  }
}

void IButton::DrawFocus() {
  if (!surface_) return;
  // Inset 3 pixels inside the button's size in pixels; 1200 x 600 twips at 15 twips per pixel
  // gives (3,3)-(77,37). DrawFocusRect inverts, so the next Paint, which redraws the whole
  // surface, removes it.
  RECT focus{3, 3, static_cast<LONG>(std::lround(Width() / TwipsPerPixelX())) - 3,
             static_cast<LONG>(std::lround(Height() / TwipsPerPixelY())) - 3};
  DrawFocusRect(surface_.get(), &focus);
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

// ---- pointer, keys and timer ----

bool IButton::PointerOver() const {
  if (!window_) return false;
  POINT cursor{};
  if (!GetCursorPos(&cursor)) return false;
  // Only the window directly under the cursor counts, so a window lying over the button counts as
  // away; this holds while the mouse is captured too.
  return WindowFromPoint(cursor) == window_;
}

void IButton::Log(const wchar_t* event) const {
  // The log only serves descriptions; a button nobody describes keeps the latest.
  if (events_.size() >= 256) events_.erase(events_.begin());
  events_.emplace_back(event);
}

void IButton::OnTick() {
  if (!Alive()) return;
  ++ticks_;
  const Watch watch = MakeWatch();
  // While the pointer is over, a tick only reasserts the pressed look during a left press;
  // OnMouseMove has already shown hover.
  if (PointerOver()) {
    if (leftDown_) cMouseAction(kStatePressed, false);
    return;
  }
  if (!leftDown_) {
    // The timer stops only when the pointer has left with no left press. During a press it keeps
    // polling, and the look falls back to normal while away and returns to pressed on re-entry.
    timer_.SetEnabled(false);
    hover_ = false;
    Log(L"MouseOut");
    Raise(MouseOut);
    // Ends here if a MouseOut handler destroyed the button.
    if (!watch.Alive()) return;
  }
  // The pointer is away: the look is the normal one, or the disabled one on a button
  // that is switched off.
  cMouseAction(StateNowFor(), false);
}

void IButton::OnMouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
  const Watch watch = MakeWatch();
  short button = ButtonOf(message);
  short shift = ShiftState(wParam);
  float x = TwipsX(GET_X_LPARAM(lParam));
  float y = TwipsY(GET_Y_LPARAM(lParam));
  const bool down = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
  if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK) {
    // The second press of any double click is a DBClick, not another MouseDown; only a
    // left one shows the pressed look.
    Log(L"DBClick");
    Raise(DBClick);
    // leftDown_ is not set here, so the release that follows raises MouseUp and flips a toggle but
    // raises no Click.
    if (watch.Alive() && lastButton_ == kLeftButton) cMouseAction(kStatePressed, false);
    return;
  }
  if (down) {
    lastButton_ = button;
    Log(L"MouseDown");
    RaiseWith(Owner(), MouseDown, button, shift, x, y);
    // Only the left button changes the look and takes capture; the others just raise MouseDown.
    if (!watch.Alive() || ButtonOf(message) != kLeftButton) return;
    cMouseAction(kStatePressed, false);
    leftDown_ = true;
    // The release must reach the button wherever it happens, or the button would stay
    // pressed with its timer running after a release outside it.
    SetCapture(window_);
    captured_ = true;
    if (GetFocus() != window_) SetFocus(window_);
    return;
  }
  Log(L"MouseUp");
  RaiseWith(Owner(), MouseUp, button, shift, x, y);
  if (!watch.Alive() || ButtonOf(message) != kLeftButton) return;
  // wasDown is false when WM_CAPTURECHANGED already ended the press, so such a release raises no
  // Click.
  const bool wasDown = std::exchange(leftDown_, false);
  if (std::exchange(captured_, false)) ReleaseCapture();
  const bool over = PointerOver();
  if (over) {
    // Any left release over a toggle button flips it, the one ending a double click
    // too.
    if (style_ == kToggleButton) value_ = !value_;
    cMouseAction(kStateHover, true);
  } else {
    cMouseAction(kStateNormal, true);
  }
  // A click is a left press and release both over the button.
  if (wasDown && over && lastButton_ == kLeftButton) {
    // Repaints with a look worked out afresh (hover, or disabled) before Click handlers run.
    PaintStateNow();
    Log(L"Click");
    Raise(Click);
  }
}

void IButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const Watch watch = MakeWatch();
  short button = 0;
  // Held buttons combine as bits: left and right held together report 3.
  if (wParam & MK_LBUTTON) button |= kLeftButton;
  if (wParam & MK_RBUTTON) button |= kRightButton;
  if (wParam & MK_MBUTTON) button |= kMiddleButton;
  short shift = ShiftState(wParam);
  float x = TwipsX(GET_X_LPARAM(lParam));
  float y = TwipsY(GET_Y_LPARAM(lParam));
  Log(L"MouseMove");
  RaiseWith(Owner(), MouseMove, button, shift, x, y);
  // MouseOver fires once per entry. hover_ stays true until a tick finds the pointer away, and the
  // timer started here does that check.
  if (!watch.Alive() || hover_ || !PointerOver()) return;
  cMouseAction(kStateHover, false);
  hover_ = true;
  timer_.SetEnabled(true);
  Log(L"MouseOver");
  Raise(MouseOver);
}

void IButton::OnKey(UINT message, WPARAM wParam) {
  const Watch watch = MakeWatch();
  if (message == WM_CHAR) {
    // KeyPress only reports the character. Looks and clicks come from WM_KEYDOWN and WM_KEYUP.
    short keyAscii = static_cast<short>(wParam);
    Log(L"KeyPress");
    RaiseWith(Owner(), KeyPress, keyAscii);
    return;
  }
  short keyCode = static_cast<short>(wParam);
  short shift = KeyShiftState();
  const bool down = message == WM_KEYDOWN;
  Log(down ? L"KeyDown" : L"KeyUP");
  RaiseWith(Owner(), down ? KeyDown : KeyUP, keyCode, shift);
  if (!watch.Alive()) return;
  if (down && keyCode == VK_SPACE) {
    cMouseAction(kStatePressed, true);
    if (!hover_) DrawFocus();
    return;
  }
  // Enter clicks on key down and Space on key up, after the pressed look Space showed on key down.
  // A toggle flips first, so Click handlers see the new Value.
  if ((down && keyCode == VK_RETURN) || (!down && keyCode == VK_SPACE)) {
    if (style_ == kToggleButton) value_ = !value_;
    PaintStateNow();
    if (!hover_) DrawFocus();
    Log(L"Click");
    Raise(Click);
  }
}

LRESULT IButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_PAINT: {
      handled = true;
      if (!shown_) {
        // First show: the design values are in, so the skin is cut now.
        shown_ = true;
        CutFrames();
      }
      const win::PaintDc paint(window_);
      // The whole surface is copied whatever the update region.
      if (surface_) BitBlt(paint.Get(), 0, 0, surfaceSize_.cx, surfaceSize_.cy, surface_.get(), 0, 0, SRCCOPY);
      return 0;
    }
    case WM_ERASEBKGND:
      handled = true;
      // Returning 1 reports the background as erased; WM_PAINT covers the window from the surface,
      // so erasing would only flicker.
      return 1;
    case WM_SIZE:
      handled = true;
      // With AutoSize the frame size wins: SizeToFrames moves the window back, and the surface
      // follows the resulting client size.
      if (autoSize_ && backPicture_ && framesReady_) SizeToFrames();
      ResizeSurface();
      PaintStateNow();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      handled = true;
      OnMouseButton(message, wParam, lParam);
      return 0;
    case WM_MOUSEMOVE:
      handled = true;
      OnMouseMove(wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the mouse (a menu, a message box): the press is over.
      if (captured_ && reinterpret_cast<HWND>(lParam) != window_) {
        captured_ = false;
        leftDown_ = false;
        PaintStateNow();
      }
      // handled stays false, so the message also gets the base handling.
      return 0;
    case WM_GETDLGCODE: {
      handled = true;
      // Characters and arrows are kept for OnKey. Enter is claimed only when it is the pending
      // key, so it reaches OnKey instead of the dialog's default-button handling.
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      if (pending && (pending->message == WM_KEYDOWN || pending->message == WM_KEYUP) &&
          pending->wParam == VK_RETURN) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      handled = true;
      OnKey(message, wParam);
      return 0;
    case WM_GETOBJECT: {
      // Screen readers and automation tools ask for the client area's object.
      if (static_cast<LONG>(lParam) != OBJID_CLIENT) return Control::OnMessage(message, wParam, lParam, handled);
      handled = true;
      if (!accessible_) {
        // Made on the first request and kept; its callbacks read the button's state at each query
        // and press it on request.
        accessible_ = std::make_unique<AccessibleLink>(
            window_, [this] { return Facts(); }, [this] { PressFromAccessibility(); });
      }
      return accessible_->Answer(wParam, lParam);
    }
    case WM_SETFOCUS: {
      const Watch watch = MakeWatch();
      PaintStateNow();
      if (!leftDown_) DrawFocus();
      if (watch.Alive()) Raise(GotFocus);
      handled = true;
      return 0;
    }
    case WM_KILLFOCUS:
      PaintStateNow();
      Raise(LostFocus);
      handled = true;
      return 0;
    default:
      return Control::OnMessage(message, wParam, lParam, handled);
  }
}

AccessibleFacts IButton::Facts() const {
  AccessibleFacts facts;
  facts.name = AccessibleName();
  // A set toggle reports pressed even while it shows the normal look.
  facts.pressed = state_ == kStatePressed || (style_ == kToggleButton && value_);
  facts.unavailable = !enabled_;
  facts.focused = window_ && GetFocus() == window_;
  facts.hot = hover_;
  return facts;
}

void IButton::PressFromAccessibility() {
  // Acts like a keyboard click: refused when disabled or when Alive is false, and a toggle flips
  // before Click.
  if (!enabled_ || !Alive()) return;
  if (style_ == kToggleButton) value_ = !value_;
  PaintStateNow();
  Log(L"Click");
  Raise(Click);
}

void IButton::Describe(JsonLine& line) const {
  Control::Describe(line);
  line.Number("state", state_)
      .Number("frame", FrameOnShow())
      .Bool("value", value_)
      .Bool("hover", hover_)
      .Text("caption", caption_)
      .Number("paints", static_cast<double>(paints_))
      .Texts("events", events_);
  // Describe is const but empties the log, so each description reports the events since the one
  // before.
  events_.clear();
}

}  // namespace controls
