#include "png_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "png_reading.h"

namespace {

using png_reading::Inflate;
using png_reading::Png;
using png_reading::ReadChunks;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PngChecksums, KnownValues) {
  EXPECT_EQ(png::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(png::Crc32(Bytes("")), 0u);
  EXPECT_EQ(png::Crc32(Bytes("IEND")), 0xAE426082u);
  EXPECT_EQ(png::Crc32(Bytes("IHDR")), 0xA8A1AE0Au);
  EXPECT_EQ(png::Crc32(Bytes("6789"), png::Crc32(Bytes("12345"))), 0xCBF43926u);
  const std::vector<std::uint8_t> ones(100000, 0xFF);
  EXPECT_EQ(png::Crc32(ones), 0x68C6CEC4u);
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

// A colour image with the top byte of each pixel set (a screen capture's pixels carry
// it): the samples come out in R, G, B order without it, one filter byte per row, and
// a screen-sized picture of flat areas is deflated, not stored.
TEST(PngEncodeRgb, ChunksRowsAndCompression) {
  const std::vector<std::uint32_t> pixels = {0xFF102030, 0x00A0B0C0, 0x12000000, 0x00FFFFFF};
  const Png png = ReadChunks(png::EncodeRgb(2, 2, pixels));
  EXPECT_EQ(png.types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  EXPECT_EQ(png.width, 2u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.bitDepth, 8);
  EXPECT_EQ(png.colourType, 2) << "truecolour";
  EXPECT_EQ(Inflate(png.idat, 14), (std::vector<std::uint8_t>{0, 0x10, 0x20, 0x30, 0xA0, 0xB0, 0xC0,  //
                                                              0, 0, 0, 0, 0xFF, 0xFF, 0xFF}));

  const int width = 722, height = 519;
  std::vector<std::uint32_t> screen(static_cast<std::size_t>(width) * height, 0xF0F0F0);
  for (std::size_t i = 0; i < screen.size(); i += 97) screen[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  const std::vector<std::uint8_t> file = png::EncodeRgb(width, height, screen);
  const std::size_t stored = static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width));
  EXPECT_LE(file.size() * 10, stored) << file.size() << " bytes";
  const std::vector<std::uint8_t> raw = Inflate(ReadChunks(file).idat, stored);
  ASSERT_EQ(raw.size(), stored);
  const std::size_t last = screen.size() - 1, lastAt = stored - 3;
  EXPECT_EQ(raw[lastAt], static_cast<std::uint8_t>(screen[last] >> 16));
  EXPECT_EQ(raw[lastAt + 2], static_cast<std::uint8_t>(screen[last]));
}

TEST(PngEncode, RejectsInconsistentInput) {
  const std::vector<std::uint8_t> four(4, 0);
  EXPECT_THROW(png::EncodeGray(3, 1, four), std::invalid_argument);
  EXPECT_THROW(png::EncodeGray(0, 4, {}), std::invalid_argument);
  EXPECT_THROW(png::EncodeGray(-2, -2, four), std::invalid_argument);
  EXPECT_THROW(png::EncodeGray(2, 2, four, 4), std::invalid_argument);
  const std::vector<std::uint32_t> three(3, 0);
  EXPECT_THROW(png::EncodeRgb(2, 2, three), std::invalid_argument);
  EXPECT_THROW(png::EncodeRgb(0, 3, {}), std::invalid_argument);
  // 65536 x 65537 wraps to 65536 in 32 bits: the count must still not match.
  const std::vector<std::uint32_t> wraps(65536, 0);
  EXPECT_THROW(png::EncodeRgb(65536, 65537, wraps), std::invalid_argument);
}

}  // namespace
