#include "symbol_image.h"

#include <cstdint>
#include <vector>

#include "png_writer.h"

namespace qrtool {
namespace {

// Darkness of a module in the symbol with its quiet zone; outside the symbol is light.
bool DarkAt(const QrMatrix& s, int x, int y) {
  x -= kQuietZone;
  y -= kQuietZone;
  return x >= 0 && y >= 0 && x < s.Size && y < s.Size && s.IsDark(x, y);
}

int ModulesPerSide(const QrMatrix& s) { return s.Size + 2 * kQuietZone; }

std::string Png(const QrMatrix& s, int scale) {
  const int side = ModulesPerSide(s) * scale;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x)] =
          DarkAt(s, x / scale, y / scale) ? 0 : 255;
  const std::vector<std::uint8_t> file = png::EncodeGray(side, side, pixels, 1);
  return {file.begin(), file.end()};
}

// Binary PBM (P4): rows of bits, most significant first, 1 black.
std::string Pbm(const QrMatrix& s, int scale) {
  const int side = ModulesPerSide(s) * scale;
  std::string out = "P4\n" + std::to_string(side) + " " + std::to_string(side) + "\n";
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; x += 8) {
      unsigned packed = 0;
      for (int bit = 0; bit < 8 && x + bit < side; ++bit)
        if (DarkAt(s, (x + bit) / scale, y / scale)) packed |= 0x80u >> bit;
      out.push_back(static_cast<char>(packed));
    }
  }
  return out;
}

// One path of horizontal runs of dark modules in module units; the viewBox scales it.
std::string Svg(const QrMatrix& s, int scale) {
  const int modules = ModulesPerSide(s);
  const std::string side = std::to_string(modules * scale);
  std::string path;
  for (int y = 0; y < modules; ++y) {
    for (int x = 0; x < modules;) {
      if (!DarkAt(s, x, y)) {
        ++x;
        continue;
      }
      int run = 1;
      while (DarkAt(s, x + run, y)) ++run;
      // Appended piece by piece: building "M" + ... as a temporary prepends to a
      // string, which g++ 12 misreads as an overlapping copy (-Wrestrict).
      path += 'M';
      path += std::to_string(x);
      path += ' ';
      path += std::to_string(y);
      path += 'h';
      path += std::to_string(run);
      path += "v1h-";
      path += std::to_string(run);
      path += 'z';
      x += run;
    }
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
         "\" viewBox=\"0 0 " + std::to_string(modules) + " " + std::to_string(modules) +
         "\" shape-rendering=\"crispEdges\">\n"
         "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
         "<path fill=\"#000\" d=\"" + path + "\"/>\n</svg>\n";
}

// Two module rows per text line: upper half, lower half, full block or space for the
// dark modules, so the symbol reads on a light background.
std::string Text(const QrMatrix& s) {
  const int modules = ModulesPerSide(s);
  std::string out;
  for (int y = 0; y < modules; y += 2) {
    for (int x = 0; x < modules; ++x) {
      const bool top = DarkAt(s, x, y);
      const bool bottom = y + 1 < modules && DarkAt(s, x, y + 1);
      out += top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ";
    }
    out += '\n';
  }
  return out;
}

}  // namespace

std::string RenderSymbol(const QrMatrix& symbol, ImageFormat format, int scale) {
  switch (format) {
    case ImageFormat::Png: return Png(symbol, scale);
    case ImageFormat::Pbm: return Pbm(symbol, scale);
    case ImageFormat::Svg: return Svg(symbol, scale);
    case ImageFormat::Text: return Text(symbol);
  }
  return {};
}

}  // namespace qrtool
