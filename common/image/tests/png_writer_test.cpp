#include "png_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "qr_code.h"
#include "symbol_image.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// zlib's own inflate, which checks the stream's header and Adler-32.
std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z, std::size_t expectedSize) {
  std::vector<std::uint8_t> out(expectedSize + 1);
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(out.data(), &length, z.data(), static_cast<uLong>(z.size())), Z_OK);
  out.resize(length);
  return out;
}

struct Png {
  std::uint32_t width = 0, height = 0;
  int bitDepth = 0, colourType = -1;
  std::vector<std::string> types;
  std::vector<std::uint8_t> idat;
};

// Splits a PNG into chunks, checking each chunk's CRC with zlib's CRC-32.
Png ReadChunks(const std::vector<std::uint8_t>& file) {
  Png png;
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = BigEndian(file, at);
    if (at + 12 + length > file.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      break;
    }
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::uint8_t* typeAndData = file.data() + at + 4;
    EXPECT_EQ(BigEndian(file, at + 8 + length), crc32(0, typeAndData, length + 4)) << type;
    if (type == "IHDR") {
      png.width = BigEndian(file, at + 8);
      png.height = BigEndian(file, at + 12);
      png.bitDepth = file[at + 16];
      png.colourType = file[at + 17];
    }
    if (type == "IDAT") png.idat.insert(png.idat.end(), typeAndData + 4, typeAndData + 4 + length);
    png.types.push_back(type);
    at += 12 + length;
  }
  return png;
}

TEST(PngChecksums, KnownValues) {
  EXPECT_EQ(png::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(png::Crc32(Bytes("")), 0u);
  EXPECT_EQ(png::Crc32(Bytes("IEND")), 0xAE426082u);
  EXPECT_EQ(png::Crc32(Bytes("IHDR")), 0xA8A1AE0Au);
  EXPECT_EQ(png::Crc32(Bytes("6789"), png::Crc32(Bytes("12345"))), 0xCBF43926u);
  EXPECT_EQ(png::Adler32(Bytes("Wikipedia")), 0x11E60398u);
  EXPECT_EQ(png::Adler32(Bytes("")), 1u);
  // Long enough for both Adler sums to wrap their modulus many times.
  const std::vector<std::uint8_t> ones(100000, 0xFF);
  EXPECT_EQ(png::Adler32(ones), 0x149A302Cu);
  EXPECT_EQ(png::Crc32(ones), 0x68C6CEC4u);
}

TEST(PngStoredZlib, SplitsIntoBlocksOfAtMost65535Bytes) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{200000}}) {
    std::vector<std::uint8_t> payload(size);
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    const auto z = png::StoredZlib(payload);
    // Header, then per block of up to 65535 bytes a flag byte and the length pair.
    EXPECT_EQ(z.size(), 2 + size + 5 * std::max<std::size_t>(1, (size + 65534) / 65535) + 4) << size;
    EXPECT_EQ(Inflate(z, size), payload) << size;
  }
}

TEST(PngEncode, ChunksAndRows) {
  // A 10 x 2 image: first row black and white alternating, second all white.
  std::vector<std::uint8_t> pixels(20, 255);
  for (int x = 0; x < 10; x += 2) pixels[static_cast<std::size_t>(x)] = 0;
  const Png png = ReadChunks(png::EncodeGray(10, 2, pixels, 1));
  EXPECT_EQ(png.types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(png.width, 10u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.bitDepth, 1);
  EXPECT_EQ(png.colourType, 0) << "greyscale";
  // Filter byte, then 10 one-bit samples in two bytes per row; 1 is white.
  EXPECT_EQ(Inflate(png.idat, 6), (std::vector<std::uint8_t>{0, 0x55, 0x40, 0, 0xFF, 0xC0}));

  const Png grey = ReadChunks(png::EncodeGray(3, 1, std::vector<std::uint8_t>{0, 128, 255}, 8));
  EXPECT_EQ(grey.bitDepth, 8);
  EXPECT_EQ(Inflate(grey.idat, 4), (std::vector<std::uint8_t>{0, 0, 128, 255}));
}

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
    const std::size_t rowBytes = 1 + (side + 7) / 8;
    const std::size_t stored = rowBytes * side;
    EXPECT_LE(file.size() * 5, stored) << "version " << version << ": " << file.size() << " bytes";

    const std::vector<std::uint8_t> raw = Inflate(png.idat, stored);
    ASSERT_EQ(raw.size(), stored);
    int wrong = 0;
    for (std::size_t y = 0; y < side; ++y) {
      EXPECT_EQ(raw[y * rowBytes], 0) << "filter of row " << y;
      for (std::size_t x = 0; x < side; ++x) {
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

TEST(PngEncode, RejectsInconsistentInput) {
  const std::vector<std::uint8_t> four(4, 0);
  EXPECT_THROW(png::EncodeGray(3, 1, four), std::invalid_argument);
  EXPECT_THROW(png::EncodeGray(0, 4, {}), std::invalid_argument);
  EXPECT_THROW(png::EncodeGray(-2, -2, four), std::invalid_argument);
  EXPECT_THROW(png::EncodeGray(2, 2, four, 4), std::invalid_argument);
}

}  // namespace
