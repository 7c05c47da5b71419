#pragma once
// Reads back what the PNG writer produced, with zlib's own CRC-32 and inflate, so a
// test does not check the writer with the writer's code.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace png_reading {

inline std::uint32_t BigEndian(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// zlib's own inflate, which checks the stream's header and Adler-32.
inline std::vector<std::uint8_t> Inflate(const std::vector<std::uint8_t>& z, std::size_t expectedSize) {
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
inline Png ReadChunks(const std::vector<std::uint8_t>& file) {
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

}  // namespace png_reading
