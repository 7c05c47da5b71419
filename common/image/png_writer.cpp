/*
 * Builds PNG files in memory. The encoders check the size against the pixel count and lay out each
 * row as a filter byte of 0 followed by packed samples. Assemble then writes the signature, an
 * IHDR, one IDAT holding the Deflate output, and IEND. PutChunk frames each chunk with its
 * big-endian length and a table-driven Crc32 over the type and payload. Bad sizes and oversized
 * data throw instead of producing a file.
 */
#include "png_writer.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <string>

namespace png {
namespace {

// The table is built at compile time: entry n is n put through eight shift-and-xor steps.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> payload) {
  // PNG chunk lengths stop at 2^31 - 1, so a larger payload cannot be framed.
  if (payload.size() > 0x7FFFFFFFu) throw std::invalid_argument("PNG chunk too large");
  PutBigEndian(out, static_cast<std::uint32_t>(payload.size()));
  // The CRC covers the type and payload but not the length, so the position of the type is
  // remembered before it is written.
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  PutBigEndian(out, Crc32(std::span(out).subspan(typeAt)));
}

// Checks the size and that there is exactly one pixel per place, without a product
// that could wrap in 32 bits.
void CheckSize(int width, int height, std::size_t pixelCount) {
  if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000)
    throw std::invalid_argument("PNG size " + std::to_string(width) + "x" + std::to_string(height));
  const auto w = static_cast<std::size_t>(width);
  // Division avoids the overflow. For 65536 x 65537 with 65536 pixels, the count divides evenly by
  // the width, but the quotient 1 differs from 65537.
  if (pixelCount % w != 0 || pixelCount / w != static_cast<std::size_t>(height))
    throw std::invalid_argument("PNG pixel count does not match the size");
}

// The signature, header, one deflated IDAT of the filtered rows and the end chunk.
std::vector<std::uint8_t> Assemble(int width, int height, std::uint8_t bitDepth, std::uint8_t colourType,
                                   std::span<const std::uint8_t> rows) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // bit depth, colour type, compression 0, filter 0, no interlace
  header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Deflate(rows));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  // Inverting on entry and on exit lets a previous result be passed back as crc to continue the
  // same checksum.
  crc = ~crc;
  for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes) {
  // zlib counts in uLong, 32 bits on Windows; no image of ours comes near this.
  if (bytes.size() > 0x3FFFFFFFu) throw std::invalid_argument("PNG image data too large");
  const auto length = static_cast<uLong>(bytes.size());
  // compressBound gives the worst-case size, so one call always has room; the buffer is trimmed to
  // the real length afterwards.
  uLongf outLength = compressBound(length);
  std::vector<std::uint8_t> out(outLength);
  if (compress2(out.data(), &outLength, bytes.data(), length, Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib could not compress the image");
  out.resize(outLength);
  return out;
}

std::vector<std::uint8_t> EncodeGray(int width, int height, std::span<const std::uint8_t> pixels, int bitDepth) {
  CheckSize(width, height, pixels.size());
  if (bitDepth != 1 && bitDepth != 8) throw std::invalid_argument("PNG bit depth " + std::to_string(bitDepth));
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);

  // Each row: filter type 0 (none), then the packed samples.
  const std::size_t rowBytes = bitDepth == 8 ? w : (w + 7) / 8;
  std::vector<std::uint8_t> raw;
  raw.reserve(h * (rowBytes + 1));
  for (std::size_t y = 0; y < h; ++y) {
    raw.push_back(0);
    const auto row = pixels.subspan(y * w, w);
    if (bitDepth == 8) {
      raw.insert(raw.end(), row.begin(), row.end());
      continue;
    }
    for (std::size_t x = 0; x < w; x += 8) {
      std::uint8_t packed = 0;
      for (std::size_t bit = 0; bit < 8 && x + bit < w; ++bit)
        if (row[x + bit] >= 128) packed |= static_cast<std::uint8_t>(0x80 >> bit);
      raw.push_back(packed);
    }
  }
  return Assemble(width, height, static_cast<std::uint8_t>(bitDepth), 0, raw);  // greyscale
}

std::vector<std::uint8_t> EncodeRgb(int width, int height, std::span<const std::uint32_t> pixels) {
  CheckSize(width, height, pixels.size());
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);

  std::vector<std::uint8_t> raw;
  raw.reserve(h * (1 + 3 * w));
  for (std::size_t y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    // Red, green and blue come from bits 23-16, 15-8 and 7-0; the byte casts drop the top byte.
    for (const std::uint32_t p : pixels.subspan(y * w, w))
      raw.insert(raw.end(), {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                             static_cast<std::uint8_t>(p)});
  }
  return Assemble(width, height, 8, 2, raw);  // truecolour
}

}  // namespace png
