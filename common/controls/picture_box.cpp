/*
 * PictureHolder keeps a shared picture and paints it on a panel window: first the back colour,
 * then the picture either stretched over the client area, copied as it is, or drawn through a
 * cached copy resampled for the screen's resolution. The cache is dropped only when a different
 * picture is set. PictureBox first offers each message to RouteToControl and answers with its
 * result when that reports the message taken. Image is the holder created without the container
 * styles.
 */
#include "picture_box.h"

#include "panel_class.h"
#include "twips.h"

namespace controls {

void PictureHolder::SetPicture(PicturePtr picture) {
  // The same picture again (the search icon on every key) keeps its enlargement.
  if (picture != picture_) scaled_ = nullptr;
  picture_ = std::move(picture);
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void PictureHolder::Describe(JsonLine& line) const {
  Control::Describe(line);
  JsonLine size;
  // The size is given in the picture's own pixels, or 0 by 0 without a picture.
  size.Number("width", picture_ ? picture_->Width() : 0)
      .Number("height", picture_ ? picture_->Height() : 0);
  line.Object("picture", size);
}

void PictureHolder::SetStretch(bool stretch) {
  stretch_ = stretch;
  if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void PictureHolder::Paint() {
  const win::PaintDc paint(window_);
  const HDC dc = paint.Get();
  RECT client;
  GetClientRect(window_, &client);
  win::Brush back(CreateSolidBrush(BackColor()));
  FillRect(dc, &client, back.get());
  if (picture_ && stretch_) {
    picture_->DrawStretched(dc, client.right, client.bottom);
  } else if (picture_) {
    // When the screen size equals the picture's own size the bitmap is copied as it is; otherwise
    // it is drawn at the screen size.
    const int width = ScreenPixelsX(picture_->Width());
    const int height = ScreenPixelsY(picture_->Height());
    if (width == picture_->Width() && height == picture_->Height()) {
      picture_->Draw(dc, 0, 0);
    } else {
      // A failed scale leaves scaled_ null, so the original is stretched without smoothing and
      // scaling is tried again on the next paint.
      if (!scaled_) scaled_ = picture_->Scaled(width, height);
      (scaled_ ? scaled_ : picture_)->DrawStretched(dc, width, height);
    }
  }
}

LRESULT PictureHolder::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_PAINT:
      handled = true;
      Paint();
      return 0;
    case WM_ERASEBKGND:
      handled = true;
      return 1;
    default:
      return Control::OnMessage(message, wParam, lParam, handled);
  }
}

PictureBox::PictureBox(Form& form, HWND container, std::wstring name, const Placement& place,
                       bool visible)
    : PictureHolder(form, std::move(name), place, visible) {
  // WS_CLIPCHILDREN keeps the background fill off child controls, and WS_EX_CONTROLPARENT lets tab
  // navigation move into them.
  Create(PanelClass(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, container);
}

LRESULT PictureBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  LRESULT routed = 0;
  // A message RouteToControl takes is answered with its result and never reaches the holder's
  // painting.
  if (RouteToControl(message, wParam, lParam, routed)) {
    handled = true;
    return routed;
  }
  return PictureHolder::OnMessage(message, wParam, lParam, handled);
}

Image::Image(Form& form, HWND container, std::wstring name, const Placement& place, bool visible)
    : PictureHolder(form, std::move(name), place, visible) {
  // Unlike PictureBox, created with no clipping or control-parent styles.
  Create(PanelClass(), 0, 0, container);
}

}  // namespace controls
