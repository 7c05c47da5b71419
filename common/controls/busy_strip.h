#pragma once
// The busy animation's frames, drawn here: 11 frames of 16 x 16 pixels side by side
// (176 x 16), a ring of dots whose bright head turns one step per frame.
#include "picture.h"

namespace controls {

inline constexpr int kBusyFrames = 11;
inline constexpr int kBusyFrameSize = 16;

PicturePtr BusyStrip();

}  // namespace controls
