#pragma once
// Writes a QR symbol as an image file's bytes: PNG, PBM, SVG, or text drawn with block
// characters. Every format keeps a light quiet zone of four modules around the symbol.

#include <string>

#include "qr_matrix.h"

namespace qrtool {

enum class ImageFormat { Png, Pbm, Svg, Text };

constexpr int kQuietZone = 4;

// scale: pixels per module (PNG, PBM; the SVG's width and height). Text ignores it.
std::string RenderSymbol(const QrMatrix& symbol, ImageFormat format, int scale);

}  // namespace qrtool
