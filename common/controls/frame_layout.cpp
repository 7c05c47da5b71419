#include "frame_layout.h"

#include <cmath>

namespace controls {
namespace {

// HIMETRIC units per pixel at 96 dpi, the divisor skins are measured with.
constexpr double kHimetricPerPixel = 26.45836;

// Nearest whole number, halves to even, as the skin sizes have always been rounded.
int Nearest(double value) { return static_cast<int>(std::lrint(value)); }

}  // namespace

long HimetricFromPixels(int pixels, int dpi) {
  if (dpi <= 0) dpi = 96;
  const long long scaled = static_cast<long long>(pixels) * 2540;
  const long long half = dpi / 2;
  return static_cast<long>(scaled >= 0 ? (scaled + half) / dpi : (scaled - half) / dpi);
}

FrameLayout CutLayout(long himetricWidth, long himetricHeight, int style) {
  FrameLayout layout;
  layout.height = Nearest(static_cast<double>(himetricHeight) / kHimetricPerPixel);
  layout.width = Nearest(static_cast<double>(himetricWidth) / kHimetricPerPixel / (style == 0 ? 5 : 10));
  // Only a toggle button (style 1) uses its set-state frames; an odd style value gets
  // the four plain looks, never a frame count that runs off the skin or below zero.
  layout.count = style >= 1 ? 8 : 4;
  return layout;
}

int FrameIndex(int state, int style, bool value) { return state + (value ? 4 * style : 0); }

int StateNow(bool enabled, bool leftDown, bool pointerOver) {
  if (!enabled) return 3;
  if (leftDown) return pointerOver ? 2 : 0;
  return pointerOver ? 1 : 0;
}

}  // namespace controls
