/*
 * Converts between twips and screen pixels at the screen's DPI, which is read once and cached. At
 * 96 dpi a pixel is 1440 / 96 = 15 twips, so PixelsX(1440) is 96; at 144 dpi a pixel is 10 twips.
 */
#include "twips.h"

#include "gdi.h"

#include <windows.h>

#include <cmath>

namespace controls {
namespace {

struct ScreenDpi {
  int x = 96;
  int y = 96;
};

const ScreenDpi& Dpi() {
  static const ScreenDpi dpi = [] {
    ScreenDpi result;
    const win::WindowDc screen(nullptr);
    if (screen.Get()) {
      result.x = GetDeviceCaps(screen.Get(), LOGPIXELSX);
      result.y = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    // A missing screen DC or a zero or negative reading falls back to 96 dpi, so the divisions
    // below never divide by zero.
    if (result.x <= 0) result.x = 96;
    if (result.y <= 0) result.y = 96;
    return result;
  }();
  return dpi;
}

}  // namespace

float TwipsPerPixelX() { return 1440.0f / static_cast<float>(Dpi().x); }
float TwipsPerPixelY() { return 1440.0f / static_cast<float>(Dpi().y); }

int PixelsX(float twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
int PixelsY(float twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
float TwipsX(int pixels) { return static_cast<float>(pixels) * TwipsPerPixelX(); }
float TwipsY(int pixels) { return static_cast<float>(pixels) * TwipsPerPixelY(); }

int ScreenPixelsX(int picturePixels) { return PixelsX(static_cast<float>(picturePixels) * kPictureTwipsPerPixel); }
int ScreenPixelsY(int picturePixels) { return PixelsY(static_cast<float>(picturePixels) * kPictureTwipsPerPixel); }
// Integer division rounds down: 144 dpi gives 1, and 192 dpi gives 2.
int LineWidth() { return Dpi().y >= 96 ? Dpi().y / 96 : 1; }

}  // namespace controls
