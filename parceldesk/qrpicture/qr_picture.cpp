#include "qr_picture.h"

#include <olectl.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <vector>

namespace mdlFakeBarCode {

namespace {

// An 8-bit top-down device-independent bitmap description with the matrix palette.
struct MatrixBitmapInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

MatrixBitmapInfo DescribeMatrix(int width, int height, int stride) {
  MatrixBitmapInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;  // rows run top-down, as the matrix stores them
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biSizeImage = static_cast<DWORD>(stride) * static_cast<DWORD>(height);
  info.header.biClrUsed = 256;
  // Zero-initialised entries are black, which is what every index above grey draws.
  info.colors[White] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
  info.colors[Grey] = RGBQUAD{0x80, 0x80, 0x80, 0};
  return info;
}

// Device-independent bitmap rows are padded to four bytes. A matrix whose width is
// already a multiple of four is drawn in place; any other is copied with padded rows
// so that drawing never reads past the end of the caller's block.
std::vector<std::uint8_t> PaddedRows(std::span<const std::uint8_t> matrix, int width, int height,
                                     int stride) {
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const auto from = matrix.begin() + static_cast<std::ptrdiff_t>(y) * width;
    std::copy(from, from + width, rows.begin() + static_cast<std::ptrdiff_t>(y) * stride);
  }
  return rows;
}

// Keeps bitmap sizes and coordinates well inside what every GDI call accepts; the
// largest symbol is 185 pixels square.
bool FitsGdi(long long value) { return value > 0 && value <= SHRT_MAX; }

}  // namespace

win::ComPtr<IPicture> MatrixToPicture(std::span<const std::uint8_t> matrix, int width, int height,
                                      const Margins& margins) {
  if (width <= 0 || height <= 0 || margins.Left < 0 || margins.Top < 0 || margins.Right < 0 ||
      margins.Bottom < 0) {
    return {};
  }
  const long long outerWidth = 0LL + width + margins.Left + margins.Right;
  const long long outerHeight = 0LL + height + margins.Top + margins.Bottom;
  if (!FitsGdi(outerWidth) || !FitsGdi(outerHeight)) return {};
  if (matrix.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};

  const int stride = (width + 3) / 4 * 4;
  std::vector<std::uint8_t> padded;
  const std::uint8_t* bits = matrix.data();
  if (stride != width) {
    padded = PaddedRows(matrix, width, height, stride);
    bits = padded.data();
  }
  const MatrixBitmapInfo info = DescribeMatrix(width, height, stride);

  win::WindowDc screen(nullptr);
  if (!screen.Get()) return {};
  win::MemoryDc memory(CreateCompatibleDC(screen.Get()));
  if (!memory) return {};
  win::Bitmap bitmap(CreateCompatibleBitmap(screen.Get(), static_cast<int>(outerWidth),
                                            static_cast<int>(outerHeight)));
  if (!bitmap) return {};
  {
    // The bitmap must be out of the memory context again before a picture owns it.
    win::SelectGuard select(memory.get(), bitmap.get());
    const RECT whole{0, 0, static_cast<LONG>(outerWidth), static_cast<LONG>(outerHeight)};
    win::Brush white(CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF)));
    if (!white || !FillRect(memory.get(), &whole, white.get())) return {};
    const int drawn = StretchDIBits(memory.get(), margins.Left, margins.Top, width, height, 0, 0,
                                    width, height, bits,
                                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    SRCCOPY);
    if (drawn <= 0) return {};
  }
  return BitmapToPicture(std::move(bitmap));
}

win::ComPtr<IPicture> MatrixToPicture(const QrMatrix& symbol) {
  return MatrixToPicture(symbol.Cells, symbol.Width, symbol.Width,
                         Margins{QrMatrix::MarginLeft, QrMatrix::MarginTop, QrMatrix::MarginRight,
                                 QrMatrix::MarginBottom});
}

win::ComPtr<IPicture> BitmapToPicture(win::Bitmap bitmap) {
  if (!bitmap) return {};
  PICTDESC description{};
  description.cbSizeofstruct = sizeof(PICTDESC);
  description.picType = PICTYPE_BITMAP;
  description.bmp.hbitmap = bitmap.get();
  description.bmp.hpal = nullptr;
  win::ComPtr<IPicture> picture;
  if (FAILED(OleCreatePictureIndirect(&description, IID_IPicture, TRUE, picture.PutVoid())) ||
      !picture) {
    return {};
  }
  // The picture deletes the bitmap from now on.
  static_cast<void>(bitmap.release());
  return picture;
}

}  // namespace mdlFakeBarCode
