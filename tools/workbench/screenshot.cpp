/*
 * Captures the screen area a window covers and saves it as a PNG. ScreenPixels copies that area
 * from the screen device context into a 32-bit DIB section through a memory DC, then returns the
 * pixels with the top byte cleared. SaveWindowShot passes those pixels to png::EncodeRgb and
 * writes the bytes to the file. Every failure, from a missing window to a short write, throws
 * std::runtime_error.
 */
#include "screenshot.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "gdi.h"
#include "png_writer.h"
#include "text_convert.h"

namespace workbench {
namespace {

// Deleter for the unique_ptr below, so the file is closed on every path, including the throw after
// a failed write.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// width and height are set from the window rectangle before the area check, so they hold the
// measured size even when that check throws.
std::vector<std::uint32_t> ScreenPixels(HWND window, int& width, int& height) {
  RECT area{};
  if (!GetWindowRect(window, &area)) throw std::runtime_error("no window to capture");
  width = area.right - area.left;
  height = area.bottom - area.top;
  if (width <= 0 || height <= 0) throw std::runtime_error("the window has no area");
  win::WindowDc screen(nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down: row 0 of the bits is the window's top row.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  win::Bitmap bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  win::MemoryDc memory(CreateCompatibleDC(screen.Get()));
  if (!bitmap || !memory || !bits) throw std::runtime_error("cannot make a capture bitmap");
  {
    win::SelectGuard select(memory.get(), bitmap.get());
    // Source coordinates are the window rectangle in screen coordinates, so the copy takes
    // whatever the screen shows there.
    BitBlt(memory.get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
  }
  // Finishes any batched GDI drawing before the DIB memory is read directly.
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(source, source + static_cast<size_t>(width) * static_cast<size_t>(height));
  // Keeps only 0x00RRGGBB, for example 0xFF336650 becomes 0x00336650.
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

void SaveWindowShot(HWND window, const std::wstring& path) {
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = ScreenPixels(window, width, height);
  const std::vector<std::uint8_t> encoded = png::EncodeRgb(width, height, pixels);
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"wb"));
  if (!file || std::fwrite(encoded.data(), 1, encoded.size(), file.get()) != encoded.size()) {
    throw std::runtime_error("cannot write " + win::ToUtf8(path));
  }
}

}  // namespace workbench
