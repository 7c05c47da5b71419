#pragma once
// A small PNG writer for greyscale and colour images, compressed with zlib.

#include <cstdint>
#include <span>
#include <vector>

namespace png {

// CRC-32 as used by PNG chunks (reflected polynomial 0xEDB88320); pass the previous
// result to continue over several pieces.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// A zlib stream compressed at the best level. Throws std::invalid_argument above 1 GiB.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);

// Encodes a greyscale image given as one byte per pixel (0 black .. 255 white), rows
// top to bottom, without filters (best for two-colour images), deflated. bitDepth 8 keeps every value; bitDepth 1 stores values of 128 and
// above as white, the rest as black. Throws std::invalid_argument for a bad size,
// depth or pixel count.
std::vector<std::uint8_t> EncodeGray(int width, int height, std::span<const std::uint8_t> pixels,
                                     int bitDepth = 8);

// Encodes 0x00RRGGBB pixels (rows top to bottom; the top byte is ignored) as an 8-bit
// truecolour image without filters, deflated. Throws std::invalid_argument for a bad
// size or pixel count.
std::vector<std::uint8_t> EncodeRgb(int width, int height, std::span<const std::uint32_t> pixels);

}  // namespace png
