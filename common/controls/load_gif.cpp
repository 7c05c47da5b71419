/*
 * LoadGif plays a busy strip frame by frame on a panel window. Each timer tick paints the current
 * frame straight onto the window, records it in shown_ and advances frame_ modulo kBusyFrames,
 * while WM_PAINT repaints the frame last shown. Move ignores the requested size and sets one
 * frame's size in twips. When the client area differs from a frame of the strip, a scaled copy of
 * the whole strip is made and reused until the height changes.
 */
#include "load_gif.h"

#include "busy_strip.h"
#include "gdi.h"
#include "panel_class.h"
#include "twips.h"

namespace controls {

LoadGif::LoadGif(Form& form, HWND container, std::wstring name, const Placement& place,
                 bool visible)
    : Control(form, std::move(name), place, visible), strip_(BusyStrip()) {
  Create(PanelClass(), 0, 0, container);
  // Move is applied again here so the control takes one frame's size whatever size the placement
  // asked for.
  Move(place.left, place.top, place.width, place.height);
  // The tick calls back into this object; the timer is a member, so it goes away together with it.
  timer_.Tick = [this] { PaintNextFrame(); };
}

void LoadGif::SetGif(bool gif) {
  gif_ = gif;
  // Only the ticks stop; frame_ and shown_ are kept, so a repaint keeps showing the frozen frame.
  timer_.SetEnabled(gif);
}

void LoadGif::SetVisible(bool visible) {
  if (visible) ZOrder();
  Control::SetVisible(visible);
}

void LoadGif::Move(float left, float top, float, float) {
  // Whatever size a container asks for, the control keeps one frame's size: the
  // strip's pixels are 96-dpi pixels, fifteen twips each.
  const int frameWidth = strip_->Width() / kBusyFrames;
  // For example, a 352-pixel strip of 11 frames gives frames 32 pixels wide, which is 480 twips.
  Control::Move(left, top, static_cast<float>(frameWidth) * kPictureTwipsPerPixel,
                static_cast<float>(strip_->Height()) * kPictureTwipsPerPixel);
}

void LoadGif::PaintFrame(HDC dc, int frame) const {
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // shown_ starts at -1, so before the first tick a paint leaves the window plain white; an empty
  // client area likewise draws nothing.
  if (frame < 0 || client.right <= 0 || client.bottom <= 0) return;
  const PicturePtr* strip = &strip_;
  if (client.right * kBusyFrames != strip_->Width() || client.bottom != strip_->Height()) {
    // Each frame enlarged to the control's size, once, smoothly.
    if (!scaledStrip_ || scaledStrip_->Height() != client.bottom) {
      scaledStrip_ = strip_->Scaled(client.right * kBusyFrames, client.bottom);
    }
    if (scaledStrip_) strip = &scaledStrip_;
  }
  // The frame width comes from whichever strip is drawn, so the offset frame * w lands on the same
  // frame in the original or the scaled copy.
  const int w = (*strip)->Width() / kBusyFrames;
  (*strip)->Draw(dc, 0, 0, frame * w, 0, w, (*strip)->Height());
}

void LoadGif::PaintNextFrame() {
  if (!window_) return;
  // shown_ is recorded before painting so a later WM_PAINT repeats exactly this frame.
  shown_ = frame_;
  {
    win::WindowDc dc(window_);
    if (dc.Get()) PaintFrame(dc.Get(), shown_);
  }
  frame_ = (frame_ + 1) % kBusyFrames;
}

LRESULT LoadGif::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_PAINT: {
      handled = true;
      const win::PaintDc paint(window_);
      PaintFrame(paint.Get(), shown_);
      return 0;
    }
    case WM_ERASEBKGND:
      handled = true;
      return 1;
    default:
      return Control::OnMessage(message, wParam, lParam, handled);
  }
}

}  // namespace controls
