#pragma once
// mdlFakeBarCode: turns a QR module matrix into a picture object the image control can
// show, one pixel per module on white, with a quiet zone around the symbol.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <cstdint>
#include <span>

#include "com_ptr.h"
#include "gdi.h"
#include "qr_matrix.h"

namespace mdlFakeBarCode {

// White space added around the matrix, in pixels.
struct Margins {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

// Palette indexes of a matrix cell; any other index draws black.
inline constexpr std::uint8_t White = 0;
inline constexpr std::uint8_t Black = 1;
inline constexpr std::uint8_t Grey = 2;

// Draws a width x height block of palette indexes (row after row) at (left, top) on a
// white bitmap of (width + left + right) x (height + top + bottom) pixels and returns it
// as a picture that owns the bitmap. Nothing when the sizes are not positive, a margin
// is negative, the block is shorter than width x height or drawing fails.
win::ComPtr<IPicture> MatrixToPicture(std::span<const std::uint8_t> matrix, int width, int height,
                                      const Margins& margins);

// A finished symbol with the margins that complete its four-module quiet zone: a
// (Size + 8)-pixel square with the symbol at (4, 4).
win::ComPtr<IPicture> MatrixToPicture(const QrMatrix& symbol);

// Wraps the bitmap in a picture that takes it over and deletes it when its last
// reference is released. A null bitmap gives no picture; when no picture can be made
// the bitmap is deleted here.
win::ComPtr<IPicture> BitmapToPicture(win::Bitmap bitmap);

}  // namespace mdlFakeBarCode
