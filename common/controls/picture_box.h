#pragma once
// Picture box (a container that shows a picture at its top left) and image (a control
// that only shows a picture). Pictures are drawn for 96 dpi and shown at the size they
// have there in twips, so they line up with the controls at every screen resolution.
#include "control.h"
#include "picture.h"

namespace controls {

class PictureHolder : public Control {
 public:
  const PicturePtr& GetPicture() const { return picture_; }
  void SetPicture(PicturePtr picture);
  // Whether the picture is drawn stretched over the whole control (as an image control
  // sized for it) instead of at its own size.
  void SetStretch(bool stretch);
  void Describe(JsonLine& line) const override;

 protected:
  using Control::Control;
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void Paint();
  PicturePtr picture_;
  PicturePtr scaled_;  // picture_ at the screen's resolution, when that is not 96 dpi
  bool stretch_ = false;
};

class PictureBox : public PictureHolder {
 public:
  PictureBox(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);
  const wchar_t* Kind() const override { return L"picturebox"; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

class Image : public PictureHolder {
 public:
  Image(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);
  const wchar_t* Kind() const override { return L"image"; }
};

}  // namespace controls
