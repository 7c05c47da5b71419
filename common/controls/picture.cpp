/*
 * Picture owns one GDI bitmap and is made only through FromPixels or FromBitmapCopy, which hand it
 * out as a shared const pointer. FromPixels and Pixels move pixels in and out of 32-bit top-down
 * DIBs, and Scaled joins the two: it reads the pixels, resamples them with ScalePixels and builds
 * a new picture from the result. Both drawing methods select the bitmap into a temporary memory DC
 * and copy from there.
 */
#include "picture.h"

#include <cstring>
#include <stdexcept>

#include "pixel_scaling.h"

namespace controls {

std::shared_ptr<const Picture> Picture::FromPixels(int width, int height,
                                                   const std::vector<std::uint32_t>& pixels) {
  // The product is taken in size_t so large sizes do not overflow int; for example, 3 x 2 needs
  // exactly 6 pixels.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::invalid_argument("picture size does not match its pixels");
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  win::Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) throw std::runtime_error("cannot create a picture bitmap");
  // The section's rows are top-down 32-bit, the same layout as the input vector, so one block copy
  // fills it.
  std::memcpy(bits, pixels.data(), pixels.size() * sizeof(std::uint32_t));
  GdiFlush();
  return std::shared_ptr<const Picture>(new Picture(std::move(bitmap), width, height));
}

std::shared_ptr<const Picture> Picture::FromBitmapCopy(HBITMAP source) {
  BITMAP info{};
  // A null handle, or one GetObjectW cannot describe, gives null; the width and height come from
  // that description.
  if (!source || !GetObjectW(source, sizeof info, &info)) return nullptr;
  // CopyImage with zero size and no flags copies at the source's own size and leaves the source
  // with the caller.
  win::Bitmap copy(static_cast<HBITMAP>(CopyImage(source, IMAGE_BITMAP, 0, 0, 0)));
  if (!copy) return nullptr;
  return std::shared_ptr<const Picture>(new Picture(std::move(copy), info.bmWidth, info.bmHeight));
}

void Picture::Draw(HDC dc, int x, int y, int sx, int sy, int w, int h) const {
  win::MemoryDc source(CreateCompatibleDC(dc));
  if (!source) return;
  win::SelectGuard select(source.get(), bitmap_.get());
  BitBlt(dc, x, y, w, h, source.get(), sx, sy, SRCCOPY);
}

void Picture::DrawStretched(HDC dc, int w, int h) const {
  win::MemoryDc source(CreateCompatibleDC(dc));
  if (!source) return;
  win::SelectGuard select(source.get(), bitmap_.get());
  // COLORONCOLOR drops or repeats pixels instead of blending them; the previous mode is restored
  // afterwards so the DC's later stretching is unchanged.
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, w, h, source.get(), 0, 0, width_, height_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

std::vector<std::uint32_t> Picture::Pixels() const {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width_;
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  // GetDIBits needs a device context, and the screen's serves to read the bitmap out as 32-bit
  // top-down rows.
  const win::WindowDc screen(nullptr);
  // An empty size or a failed read gives an empty vector.
  if (pixels.empty() || !GetDIBits(screen.Get(), bitmap_.get(), 0, static_cast<UINT>(height_), pixels.data(),
                                   &info, DIB_RGB_COLORS)) {
    return {};
  }
  // The top byte is cleared so every value is 0x00RRGGBB, whatever GetDIBits left there.
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

std::shared_ptr<const Picture> Picture::Scaled(int w, int h) const {
  const std::vector<std::uint32_t> scaled = ScalePixels(Pixels(), width_, height_, w, h);
  // An empty result gives null instead of reaching FromPixels, whose size check would throw.
  if (scaled.empty()) return nullptr;
  return FromPixels(w, h, scaled);
}

}  // namespace controls
