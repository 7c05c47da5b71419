#pragma once
// A small PNG writer for greyscale images, compressed with zlib, plus the pieces for
// writers that store their image data uncompressed (checksums, stored zlib blocks).

#include <cstdint>
#include <span>
#include <vector>

namespace png {

// CRC-32 as used by PNG chunks (reflected polynomial 0xEDB88320); pass the previous
// result to continue over several pieces.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

// Adler-32 as used by zlib streams; pass the previous result to continue.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler = 1);

// A zlib stream of stored blocks holding bytes unchanged.
std::vector<std::uint8_t> StoredZlib(std::span<const std::uint8_t> bytes);

// A zlib stream compressed at the best level. Throws std::invalid_argument above 1 GiB.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);

// Encodes a greyscale image given as one byte per pixel (0 black .. 255 white), rows
// top to bottom, without filters (best for two-colour images), deflated. bitDepth 8 keeps every value; bitDepth 1 stores values of 128 and
// above as white, the rest as black. Throws std::invalid_argument for a bad size,
// depth or pixel count.
std::vector<std::uint8_t> EncodeGray(int width, int height, std::span<const std::uint8_t> pixels,
                                     int bitDepth = 8);

}  // namespace png
