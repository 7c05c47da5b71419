#pragma once
// Test fixture: reads a picture's bitmap back into pixels and modules, so tests check
// what was really drawn rather than what the renderer meant to draw.
#include <windows.h>
#include <ole2.h>
#include <ocidl.h>

#include <cstdint>
#include <vector>

#include "gdi.h"
#include "qr_matrix.h"

namespace picturetest {

// COM for one test: pictures are COM objects.
class ComApartment {
 public:
  ComApartment() : ok_(SUCCEEDED(CoInitialize(nullptr))) {}
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment() {
    if (ok_) CoUninitialize();
  }

 private:
  bool ok_;
};

inline constexpr std::uint32_t WhitePixel = 0xFFFFFF;
inline constexpr std::uint32_t BlackPixel = 0x000000;
inline constexpr std::uint32_t GreyPixel = 0x808080;

struct Pixels {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Rgb;  // 0x00RRGGBB, rows top to bottom

  std::uint32_t At(int x, int y) const {
    return Rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
               static_cast<std::size_t>(x)];
  }
};

inline HBITMAP BitmapOf(IPicture* picture) {
  OLE_HANDLE handle = 0;
  if (!picture || FAILED(picture->get_Handle(&handle))) return nullptr;
  return reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(handle));
}

// The bitmap's pixels; empty when it cannot be read.
inline Pixels ReadPixels(IPicture* picture) {
  Pixels pixels;
  const HBITMAP bitmap = BitmapOf(picture);
  BITMAP description{};
  if (!bitmap || GetObject(bitmap, sizeof description, &description) == 0) return pixels;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = description.bmWidth;
  info.bmiHeader.biHeight = -description.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(description.bmWidth) *
                                 static_cast<std::size_t>(description.bmHeight));
  win::WindowDc screen(nullptr);
  if (GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(description.bmHeight), rgb.data(), &info,
                DIB_RGB_COLORS) != description.bmHeight) {
    return pixels;
  }
  for (std::uint32_t& p : rgb) p &= 0xFFFFFF;
  pixels.Width = description.bmWidth;
  pixels.Height = description.bmHeight;
  pixels.Rgb = std::move(rgb);
  return pixels;
}

// The symbol drawn at (4, 4) of a (size + 8)-pixel square, as the encoder's matrix
// (including its three light extra rows and columns): black is dark, anything else
// light. Version, level and mask are the caller's, for reading the data back.
inline QrMatrix ReadSymbol(const Pixels& pixels, int level, int mask) {
  QrMatrix symbol;
  symbol.Size = pixels.Width - 8;
  symbol.Width = symbol.Size + 3;
  symbol.Version = (symbol.Size - 17) / 4;
  symbol.Level = level;
  symbol.Mask = mask;
  symbol.Cells.resize(static_cast<std::size_t>(symbol.Width) * static_cast<std::size_t>(symbol.Width));
  for (int y = 0; y < symbol.Width; ++y)
    for (int x = 0; x < symbol.Width; ++x)
      symbol.Cells[static_cast<std::size_t>(y * symbol.Width + x)] =
          pixels.At(4 + x, 4 + y) == BlackPixel ? 1 : 0;
  return symbol;
}

}  // namespace picturetest
