#pragma once
// The skinned caption button the browser form uses: shows the first frame of a skin
// that holds five frames side by side, raises Click and MouseMove (twips, in its own
// coordinates). Stands where the kit's owner-drawn button goes once it is available.
#include <functional>

#include "control.h"
#include "picture.h"

namespace webdesk {

class FaceButton : public controls::Control {
 public:
  FaceButton(controls::Form& form, HWND container, std::wstring name, const controls::Placement& place);
  const wchar_t* Kind() const override { return L"ibutton"; }

  const controls::PicturePtr& BackPicture() const { return skin_; }
  void SetBackPicture(controls::PicturePtr skin);

  // Button (1 left, 2 right, 4 middle, summed), shift state, and the point in twips.
  std::function<void(int button, int shift, float x, float y)> MouseMove;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void Paint();
  controls::PicturePtr skin_;
};

}  // namespace webdesk
