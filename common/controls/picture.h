#pragma once
// The picture type controls show: owns one bitmap; shared between controls the way
// one control's picture is handed to another.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "gdi.h"

namespace controls {

class Picture {
 public:
  // A picture from pixels given as 0x00RRGGBB, rows top to bottom. Throws
  // std::invalid_argument when the pixel count does not match the size.
  static std::shared_ptr<const Picture> FromPixels(int width, int height,
                                                   const std::vector<std::uint32_t>& pixels);

  // A picture of its own from a copy of `bitmap` (which stays the caller's); null when
  // the handle is not a bitmap.
  static std::shared_ptr<const Picture> FromBitmapCopy(HBITMAP bitmap);

  int Width() const { return width_; }
  int Height() const { return height_; }
  HBITMAP Handle() const { return bitmap_.get(); }

  // Copies the part (sx, sy, w, h) of the picture to (x, y) on `dc`.
  void Draw(HDC dc, int x, int y, int sx, int sy, int w, int h) const;
  void Draw(HDC dc, int x, int y) const { Draw(dc, x, y, 0, 0, width_, height_); }
  // Copies the whole picture onto (0, 0, w, h) of `dc`, pixel for pixel scaled without
  // smoothing, so a QR Code's modules stay sharp.
  void DrawStretched(HDC dc, int w, int h) const;

  // The picture's pixels as 0x00RRGGBB, rows top to bottom; empty when they cannot be read.
  std::vector<std::uint32_t> Pixels() const;
  // A smoothly resampled copy of w x h pixels (see pixel_scaling.h); null on failure.
  std::shared_ptr<const Picture> Scaled(int w, int h) const;

 private:
  Picture(win::Bitmap bitmap, int width, int height)
      : bitmap_(std::move(bitmap)), width_(width), height_(height) {}
  win::Bitmap bitmap_;
  int width_;
  int height_;
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace controls
