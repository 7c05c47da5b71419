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

}  // namespace controls
