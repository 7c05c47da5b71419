#include "frame_layout.h"

#include <cmath>

namespace controls {
namespace {

// Nearest whole number, halves to even, as the skin sizes have always been rounded.
int Nearest(double value) { return static_cast<int>(std::lrint(value)); }

}  // namespace

FrameLayout CutLayout(int pixelWidth, int pixelHeight, int style) {
  FrameLayout layout;
  // Measuring through a HIMETRIC size with the 96-dpi divisor would shrink the frames
  // on any other screen and cut them across two looks; the pixels are what the skin is.
  layout.height = pixelHeight;
  layout.width = Nearest(static_cast<double>(pixelWidth) / (style == kPushButton ? 5 : 10));
  // Only a toggle button uses its set-state frames; an odd style value gets the four
  // plain looks, never a frame count that runs off the skin or below zero.
  layout.count = style >= kToggleButton ? 8 : 4;
  return layout;
}

int FrameIndex(int state, int style, bool value) { return state + (value ? 4 * style : 0); }

ButtonState StateNow(bool enabled, bool leftDown, bool pointerOver) {
  if (!enabled) return kStateDisabled;
  if (leftDown) return pointerOver ? kStatePressed : kStateNormal;
  return pointerOver ? kStateHover : kStateNormal;
}

}  // namespace controls
