#include "png_writer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace png {
namespace {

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

// Largest payload of one stored deflate block.
constexpr std::size_t kStoredBlockLimit = 65535;

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> payload) {
  if (payload.size() > 0x7FFFFFFFu) throw std::invalid_argument("PNG chunk too large");
  PutBigEndian(out, static_cast<std::uint32_t>(payload.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), payload.begin(), payload.end());
  PutBigEndian(out, Crc32(std::span(out).subspan(typeAt)));
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  crc = ~crc;
  for (std::uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
  constexpr std::uint32_t kBase = 65521;
  std::uint32_t a = adler & 0xFFFF, b = adler >> 16;
  for (std::uint8_t byte : bytes) {
    a = (a + byte) % kBase;
    b = (b + a) % kBase;
  }
  return b << 16 | a;
}

std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(kStoredBlockLimit, bytes.size() - at);
    const bool last = at + length == bytes.size();
    out.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
    const auto len = static_cast<std::uint16_t>(length);
    const auto nlen = static_cast<std::uint16_t>(~len);
    out.insert(out.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                           static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < bytes.size());
  PutBigEndian(out, Adler32(bytes));
  return out;
}

std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes) {
  // zlib counts in uLong, 32 bits on Windows; no image of ours comes near this.
  if (bytes.size() > 0x3FFFFFFFu) throw std::invalid_argument("PNG image data too large");
  const auto length = static_cast<uLong>(bytes.size());
  uLongf outLength = compressBound(length);
  std::vector<std::uint8_t> out(outLength);
  if (compress2(out.data(), &outLength, bytes.data(), length, Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib could not compress the image");
  out.resize(outLength);
  return out;
}

std::vector<std::uint8_t> EncodeGray(int width, int height, std::span<const std::uint8_t> pixels, int bitDepth) {
  if (width <= 0 || height <= 0 || width > 1000000 || height > 1000000)
    throw std::invalid_argument("PNG size " + std::to_string(width) + "x" + std::to_string(height));
  if (bitDepth != 1 && bitDepth != 8) throw std::invalid_argument("PNG bit depth " + std::to_string(bitDepth));
  const auto w = static_cast<std::size_t>(width);
  const auto h = static_cast<std::size_t>(height);
  if (pixels.size() != w * h) throw std::invalid_argument("PNG pixel count does not match the size");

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

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  // bit depth, colour type 0 (greyscale), compression 0, filter 0, no interlace
  header.insert(header.end(), {static_cast<std::uint8_t>(bitDepth), 0, 0, 0, 0});
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", Deflate(raw));
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace png
