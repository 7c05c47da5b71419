#include "screenshot.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "gdi.h"
#include "png_writer.h"
#include "text_convert.h"

namespace workbench {
namespace {

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> typed(type, type + 4);
  typed.insert(typed.end(), data.begin(), data.end());
  out.insert(out.end(), typed.begin(), typed.end());
  PutBigEndian(out, png::Crc32(typed));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::vector<std::uint8_t> EncodeRgbPng(int width, int height, const std::vector<std::uint32_t>& pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    throw std::invalid_argument("image size does not match its pixels");
  }
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit truecolour, no interlace
  PutChunk(out, "IHDR", header);
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);  // filter: none
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      rows.insert(rows.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                               static_cast<std::uint8_t>(p)});
    }
  }
  PutChunk(out, "IDAT", png::StoredZlib(rows));
  PutChunk(out, "IEND", {});
  return out;
}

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
    BitBlt(memory.get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
  }
  GdiFlush();
  const auto* source = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(source, source + static_cast<size_t>(width) * static_cast<size_t>(height));
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

void SaveWindowShot(HWND window, const std::wstring& path) {
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = ScreenPixels(window, width, height);
  const std::vector<std::uint8_t> png = EncodeRgbPng(width, height, pixels);
  std::unique_ptr<std::FILE, FileCloser> file(_wfopen(path.c_str(), L"wb"));
  if (!file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) {
    throw std::runtime_error("cannot write " + win::ToUtf8(path));
  }
}

}  // namespace workbench
