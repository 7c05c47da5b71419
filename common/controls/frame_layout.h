#pragma once
// How a button skin is cut into frames: the skin holds the looks side by side, five
// frames wide for a push button and ten for a toggle button, all one frame high. The
// cut follows the bitmap's own pixels, so it is the same at every screen resolution.
// Portable.
namespace controls {

struct FrameLayout {
  int width = 0;   // pixels of one frame
  int height = 0;  // pixels
  int count = 0;   // frames used: four per look set (normal, hover, pressed, disabled)
};

// The frames of a skin `pixelWidth` x `pixelHeight` for button style `style` (0 push
// button, 1 toggle button; any other style cuts like a toggle's ten-wide skin).
FrameLayout CutLayout(int pixelWidth, int pixelHeight, int style);

// Frame on show for `state` (0 normal, 1 hover, 2 pressed, 3 disabled).
int FrameIndex(int state, int style, bool value);

// The state the button shows for what the pointer and keys are doing now.
int StateNow(bool enabled, bool leftDown, bool pointerOver);

}  // namespace controls
