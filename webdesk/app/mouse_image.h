#pragma once
// An image that reports the mouse: MouseDown and MouseMove with the buttons held and
// the point in twips, in its own coordinates.
#include <functional>

#include "picture_box.h"

namespace webdesk {

class MouseImage : public controls::Image {
 public:
  using controls::Image::Image;
  // Button (1 left, 2 right, 4 middle, summed) and the point in twips.
  std::function<void(int button, float x, float y)> MouseDown;
  std::function<void(int button, float x, float y)> MouseMove;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

// The buttons held in a mouse message's wParam, as 1 left, 2 right, 4 middle.
int MouseButtons(WPARAM wParam);

}  // namespace webdesk
