#pragma once
// The busy animation: a small window that plays the frames of a picture strip in a
// loop (11 frames side by side, one every 40 ms) while Gif is true, and always keeps
// the size of one frame.
#include "control.h"
#include "picture.h"
#include "timer.h"

namespace controls {

class LoadGif : public Control {
 public:
  LoadGif(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);

  bool Gif() const { return gif_; }
  // Starts (true) or freezes (false) the animation on the frame last painted.
  void SetGif(bool gif);
  // Index of the next frame to paint.
  int FrameIndex() const { return frame_; }
  const PicturePtr& Strip() const { return strip_; }

  const wchar_t* Kind() const override { return L"loadgif"; }
  // Shown, the animation comes above its siblings: it is placed over other controls
  // (the search bar) and must not play beneath them.
  void SetVisible(bool visible) override;
  void Move(float left, float top, float width, float height) override;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void PaintNextFrame();
  void PaintFrame(HDC dc, int frame) const;

  PicturePtr strip_;
  mutable PicturePtr scaledStrip_;  // the strip at the screen's resolution, made at first paint
  Timer timer_{40};
  bool gif_ = false;
  int frame_ = 0;
  int shown_ = -1;
};

}  // namespace controls
