#pragma once
// Resizing pictures for the screen's resolution. Our pictures are drawn for 96 dots per
// inch; on a finer screen they are enlarged by area averaging: each new pixel is the
// mean of the part of the picture it covers, so edges stay where they belong without
// the uneven blocks that repeating pixels gives at 125 % or 150 %. Portable.
#include <cstdint>
#include <vector>

namespace controls {

// `pixels` (0x00RRGGBB, rows top to bottom) of a width x height picture, resampled to
// toWidth x toHeight. Empty when a size is not positive or the pixels do not match.
std::vector<std::uint32_t> ScalePixels(const std::vector<std::uint32_t>& pixels, int width, int height,
                                       int toWidth, int toHeight);

}  // namespace controls
