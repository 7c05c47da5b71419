#pragma once
// Twips (1/1440 inch) to pixels and back at the screen's real resolution, the unit in
// which forms place and size their controls.
namespace controls {

float TwipsPerPixelX();
float TwipsPerPixelY();

int PixelsX(float twips);
int PixelsY(float twips);
float TwipsX(int pixels);
float TwipsY(int pixels);

// Our pictures and skins are drawn for 96 dots per inch: fifteen twips per pixel. These
// give the screen pixels a length of that many picture pixels covers.
inline constexpr float kPictureTwipsPerPixel = 15.0f;
int ScreenPixelsX(int picturePixels);
int ScreenPixelsY(int picturePixels);
// The screen's resolution in whole multiples of 96 dpi, at least 1: the width of lines
// that are one pixel wide at 96 dpi.
int LineWidth();

}  // namespace controls
