/*
 * Encodes one text at versions 10, 25 and 40 with clsQRCode, renders each as PNG through
 * RenderSymbol, and reads it back with png_reading's chunk reader and inflater. Each file must be
 * at most a fifth of its uncompressed row data, and every pixel must match the symbol's module
 * with the quiet zone added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "png_reading.h"
#include "qr_code.h"
#include "symbol_image.h"

namespace {

using png_reading::Inflate;
using png_reading::Png;
using png_reading::ReadChunks;

// A version 10+ symbol as qrtool writes it: it decodes to the symbol's modules and is
// at least five times smaller than its image data stored uncompressed.
TEST(PngEncode, QrSymbolIsCompressedAndDecodes) {
  clsQRCode encoder;
  for (int version : {10, 25, 40}) {
    const auto symbol = encoder.EncodeSymbol("https://parcel.example/track?no=SF1234567890", version, 2, 0);
    ASSERT_TRUE(symbol);
    const int scale = 4;
    const std::string file = qrtool::RenderSymbol(*symbol, qrtool::ImageFormat::Png, scale);
    const Png png = ReadChunks(std::vector<std::uint8_t>(file.begin(), file.end()));
    const auto side = static_cast<std::size_t>((symbol->Size + 2 * qrtool::kQuietZone) * scale);
    ASSERT_EQ(png.width, side);
    ASSERT_EQ(png.bitDepth, 1);
    // A filter byte plus one bit per pixel, rounded up: at version 10 (57 modules) the side is (57
    // + 8) × 4 = 260 pixels and a row 1 + 33 = 34 bytes.
    const std::size_t rowBytes = 1 + (side + 7) / 8;
    const std::size_t stored = rowBytes * side;
    EXPECT_LE(file.size() * 5, stored) << "version " << version << ": " << file.size() << " bytes";

    // Inflate is given the expected size, and the assertion below catches any other length.
    const std::vector<std::uint8_t> raw = Inflate(png.idat, stored);
    ASSERT_EQ(raw.size(), stored);
    int wrong = 0;
    for (std::size_t y = 0; y < side; ++y) {
      EXPECT_EQ(raw[y * rowBytes], 0) << "filter of row " << y;
      for (std::size_t x = 0; x < side; ++x) {
        // Bits run most significant first and 1 is white, so a pixel counts as wrong when white
        // and dark agree.
        const bool white = (raw[y * rowBytes + 1 + x / 8] >> (7 - x % 8)) & 1;
        const int mx = static_cast<int>(x) / scale - qrtool::kQuietZone;
        const int my = static_cast<int>(y) / scale - qrtool::kQuietZone;
        const bool dark = mx >= 0 && my >= 0 && mx < symbol->Size && my < symbol->Size && symbol->IsDark(mx, my);
        wrong += white == dark;
      }
    }
    EXPECT_EQ(wrong, 0) << "version " << version;
  }
}

}  // namespace
