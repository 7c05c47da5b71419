/*
 * Tests the PNG writer's parts against independent checks: CRC-32 and Adler-32 against known
 * values and a direct modular sum, StoredZlib by unpacking it with a small stored-block reader,
 * and EncodeGray by walking its chunks, checking each CRC and the IHDR fields, and unpacking the
 * IDAT rows. Bytes and BigEndian turn text into byte vectors and read the 32-bit big-endian fields
 * that PNG and zlib use, and InflateStored is shared by the stored-zlib and encoder tests.
 */
#include "png_writer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  // Most significant byte first, as PNG chunk lengths and CRCs and the zlib Adler-32 trailer are
  // stored; reads b[at] through b[at + 3].
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Undoes StoredZlib: checks the header, each stored block's length pair and the
// trailing Adler-32, and returns the payload.
std::vector<std::uint8_t> InflateStored(const std::vector<std::uint8_t>& z) {
  // The two header bytes read as one big-endian number must be a multiple of 31; for example 0x78
  // 0x01 gives 30721 = 31 × 991.
  EXPECT_EQ((z.at(0) * 256 + z.at(1)) % 31, 0) << "zlib header check";
  std::vector<std::uint8_t> out;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    // Bit 0 marks the final block; the remaining bits must all be zero, which means block type 0
    // (stored) with clear padding bits.
    last = z.at(at) & 1;
    EXPECT_EQ(z.at(at) >> 1, 0) << "not a stored block";
    // LEN and NLEN are little-endian, unlike the rest, and NLEN must be LEN's one's complement;
    // LEN 65535 pairs with NLEN 0.
    const unsigned len = z.at(at + 1) | z.at(at + 2) << 8;
    const unsigned nlen = z.at(at + 3) | z.at(at + 4) << 8;
    EXPECT_EQ(len ^ 0xFFFFu, nlen);
    // The data follows the 5-byte block header of type byte, LEN and NLEN.
    out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
  }
  // The Adler-32 of the whole unpacked payload follows the last block, big-endian, and must end
  // the stream exactly.
  EXPECT_EQ(BigEndian(z, at), png::Adler32(out));
  EXPECT_EQ(at + 4, z.size());
  return out;
}

TEST(PngChecksums, KnownValues) {
  EXPECT_EQ(png::Crc32(Bytes("123456789")), 0xCBF43926u);
  EXPECT_EQ(png::Crc32(Bytes("")), 0u);
  // 0xAE426082 is the CRC that closes every PNG's empty IEND chunk.
  EXPECT_EQ(png::Crc32(Bytes("IEND")), 0xAE426082u);
  // The second argument continues a running CRC, so the CRC of "12345" carried into "6789" equals
  // the CRC of the whole string.
  EXPECT_EQ(png::Crc32(Bytes("6789"), png::Crc32(Bytes("12345"))), 0xCBF43926u);
  EXPECT_EQ(png::Adler32(Bytes("Wikipedia")), 0x11E60398u);
  // Adler-32 starts from a = 1 and b = 0, so empty input gives 1.
  EXPECT_EQ(png::Adler32(Bytes("")), 1u);
  // Long enough for both sums to wrap the modulus many times.
  const std::vector<std::uint8_t> ones(100000, 0xFF);
  // Reference sum straight from the definition, reducing modulo 65521 after every byte.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t x : ones) {
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(png::Adler32(ones), b << 16 | a);
}

TEST(PngStoredZlib, SplitsIntoBlocksOfAtMost65535Bytes) {
  // Sizes around the 65535-byte limit of a stored block: 0 still needs one empty final block,
  // 65536 needs two blocks and 200000 needs four.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536}, std::size_t{200000}}) {
    std::vector<std::uint8_t> payload(size);
    // A varying pattern, so bytes dropped or shifted at a block boundary change the comparison.
    for (std::size_t i = 0; i < size; ++i) payload[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    EXPECT_EQ(InflateStored(png::StoredZlib(payload)), payload) << size;
  }
}

TEST(PngEncode, ChunksAndRows) {
  // A 10 x 2 image: first row black and white alternating, second all white.
  std::vector<std::uint8_t> pixels(20, 255);
  // At depth 1 black is 0 and white 1, so row 0 packs as 0101010101 plus six padding zeros, 0x55
  // 0x40, and row 1 as 0xFF 0xC0.
  for (int x = 0; x < 10; x += 2) pixels[static_cast<std::size_t>(x)] = 0;
  const auto file = png::EncodeGray(10, 2, pixels, 1);
  ASSERT_GT(file.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));

  std::vector<std::string> types;
  std::vector<std::uint8_t> idat;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a CRC over type and data, so the
  // next chunk starts 12 + length bytes further on.
  for (std::size_t at = 8; at < file.size();) {
    const std::uint32_t length = BigEndian(file, at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4), file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::vector<std::uint8_t> typeAndData(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                                file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    EXPECT_EQ(BigEndian(file, at + 8 + length), png::Crc32(typeAndData)) << type;
    if (type == "IHDR") {
      EXPECT_EQ(BigEndian(file, at + 8), 10u);
      EXPECT_EQ(BigEndian(file, at + 12), 2u);
      EXPECT_EQ(file[at + 16], 1) << "bit depth";
      EXPECT_EQ(file[at + 17], 0) << "greyscale";
    }
    // Skipping the 4 type bytes leaves the zlib stream.
    if (type == "IDAT") idat.assign(typeAndData.begin() + 4, typeAndData.end());
    types.push_back(type);
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Filter byte, then 10 one-bit samples in two bytes per row; 1 is white.
  EXPECT_EQ(InflateStored(idat), (std::vector<std::uint8_t>{0, 0x55, 0x40, 0, 0xFF, 0xC0}));

  // Depth 8 is accepted too; only that it yields more than the signature is checked.
  const auto grey = png::EncodeGray(3, 1, std::vector<std::uint8_t>{0, 128, 255}, 8);
  EXPECT_GT(grey.size(), 8u);
}

TEST(PngEncode, RejectsInconsistentInput) {
  const std::vector<std::uint8_t> four(4, 0);
  // The pixel count must equal width × height, and 4 is not 3 × 1.
  EXPECT_THROW(png::EncodeGray(3, 1, four), std::invalid_argument);
  // 0 × 4 = 0 matches the empty buffer, so the zero width itself is refused.
  EXPECT_THROW(png::EncodeGray(0, 4, {}), std::invalid_argument);
  // (-2) × (-2) = 4 matches the buffer, so negative sizes are refused on their own.
  EXPECT_THROW(png::EncodeGray(-2, -2, four), std::invalid_argument);
  // Sizes and pixel count agree here; depth 4 alone is refused.
  EXPECT_THROW(png::EncodeGray(2, 2, four, 4), std::invalid_argument);
}

}  // namespace
