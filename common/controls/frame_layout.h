#pragma once
// How a button skin is cut into frames: the skin holds the looks side by side, five
// frames wide for a push button and ten for a toggle button, all one frame high. The
// cut follows the bitmap's own pixels, so it is the same at every screen resolution.
// Portable.
#include <cstdint>

namespace controls {

// The looks a button shows, numbered as cMouseAction takes them and descriptions report
// them; each look set of a skin holds them in this order.
enum ButtonState : std::int32_t {
  kStateNormal = 0,    // pointer elsewhere
  kStateHover = 1,     // pointer over the button
  kStatePressed = 2,   // left button held over it, space held, or a double click
  kStateDisabled = 3,  // the button is switched off
};

// The "Style" design value; its numbers are what designs store.
enum ButtonStyle : std::int32_t {
  kPushButton = 0,
  kToggleButton = 1,  // keeps a set Value and shows a second look set for it
};

// The "cBackStyle" design value; its numbers are what designs store.
enum BackStyle : std::int32_t {
  kTransparentBack = 0,  // the mask picture's mask-colour pixels are cut out of the window
  kOpaqueBack = 1,
};

struct FrameLayout {
  int width = 0;   // pixels of one frame
  int height = 0;  // pixels
  int count = 0;   // frames used: four per look set (normal, hover, pressed, disabled)
};

// The frames of a skin `pixelWidth` x `pixelHeight` for button style `style` (any
// style other than a push button cuts like a toggle's ten-wide skin).
FrameLayout CutLayout(int pixelWidth, int pixelHeight, int style);

// Frame on show for `state` (a ButtonState) on a button of `style`.
int FrameIndex(int state, int style, bool value);

// The state the button shows for what the pointer and keys are doing now.
ButtonState StateNow(bool enabled, bool leftDown, bool pointerOver);

}  // namespace controls
