/*
 * Turns a finished QrMatrix back into the data it carries. ReadDataCodewords rebuilds the
 * function-pattern map with the encoder's DrawFunctionPatterns, unmasks the cells with ApplyMask,
 * walks the data modules and de-interleaves the blocks. Bits then expands those bytes into one bit
 * per byte, most significant first, which is the form ParseSegments reads together with the
 * symbol's version. Concatenate joins the segment payloads so they can be compared with input
 * built by Bytes.
 */
#pragma once
// Test fixture: reads a finished symbol back into its data codewords and parses a bit
// stream into segments, so tests can check what a symbol carries.

#include <cstdint>
#include <string>
#include <vector>

#include "qr_code.h"

namespace qrtest {

struct Segment {
  int indicator = 0;  // 1 numeric, 2 alphanumeric, 4 byte, 8 kanji, 3 Structured Append
  int count = 0;      // characters; for Structured Append the header as one number
  // Decoded payload: digits and alphanumeric characters as ASCII, byte mode as read, each kanji as
  // two Shift JIS bytes; empty for Structured Append.
  std::vector<std::uint8_t> bytes;
};

inline std::vector<std::uint8_t> Bits(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> bits;
  for (std::uint8_t b : bytes)
    for (int i = 7; i >= 0; --i) bits.push_back(static_cast<std::uint8_t>((b >> i) & 1));
  return bits;
}

// Data codewords of a symbol, in stream order: unmask, collect the codeword bits in
// placement order and undo the interleaving.
inline std::vector<std::uint8_t> ReadDataCodewords(const QrMatrix& symbol) {
  const int size = symbol.Size;
  // The map uses Width as its row stride, as DrawFunctionPatterns expects, while cells uses Size.
  std::vector<std::uint8_t> function(static_cast<std::size_t>(symbol.Width * symbol.Width), 0);
  clsQRCode::DrawFunctionPatterns(function, symbol.Version);
  std::vector<std::uint8_t> cells(static_cast<std::size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) cells[static_cast<std::size_t>(y * size + x)] = symbol.IsDark(x, y) ? 1 : 0;
  clsQRCode::ApplyMask(cells, size, symbol.Mask);

  std::vector<std::uint8_t> raw;
  int bitCount = 0;
  std::uint8_t current = 0;
  bool upward = true;
  // Column pairs are read from the right edge; the vertical timing column 6 is skipped by moving
  // to 5, after which the pairs are 5-4, 3-2 and 1-0. Direction flips after each pair, and within
  // a row the right column comes first.
  for (int right = size - 1; right >= 1; right -= 2) {
    if (right == 6) right = 5;
    for (int step = 0; step < size; ++step) {
      const int y = upward ? size - 1 - step : step;
      for (int x = right; x >= right - 1; --x) {
        if (function[static_cast<std::size_t>(y * symbol.Width + x)] != 0) continue;
        current = static_cast<std::uint8_t>((current << 1) | cells[static_cast<std::size_t>(y * size + x)]);
        // Only whole bytes are kept, so remainder bits are dropped: version 2 reads 359 bits and
        // keeps 44 bytes.
        if (++bitCount % 8 == 0) raw.push_back(current);
      }
    }
    upward = !upward;
  }

  const int blocks = clsQRCode::BlockCount(symbol.Version, symbol.Level);
  const int data = clsQRCode::DataCodewordCount(symbol.Version, symbol.Level);
  // Inverts the block interleaving: column k of all blocks is contiguous, the last column holds
  // only long blocks, and check codewords from position data onward are never read.
  const int longLength = (data + blocks - 1) / blocks;
  const int shortBlocks = data % blocks > 0 ? blocks - data % blocks : 0;
  std::vector<std::uint8_t> result;
  for (int f = 0; f < blocks; ++f) {
    const int length = f < shortBlocks ? longLength - 1 : longLength;
    for (int k = 0; k < length; ++k) {
      const int position = k < longLength - 1 ? k * blocks + f : (longLength - 1) * blocks + (f - shortBlocks);
      result.push_back(raw[static_cast<std::size_t>(position)]);
    }
  }
  return result;
}

// Segments of a bit stream (one bit per byte) up to its terminator or end.
inline std::vector<Segment> ParseSegments(const std::vector<std::uint8_t>& bits, int version) {
  // Character-count widths by version class (1-9, 10-26, 27-40), indexed by mode indicator; byte
  // mode, for example, uses 8, 16 and 16 bits.
  const int cls = version < 10 ? 0 : version < 27 ? 1 : 2;
  const int widths[3][9] = {{0, 10, 9, 0, 8, 0, 0, 0, 8}, {0, 12, 11, 0, 16, 0, 0, 0, 10},
                            {0, 14, 13, 0, 16, 0, 0, 0, 12}};
  const char* alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::size_t at = 0;
  auto take = [&](int n) {
    int value = 0;
    // Reads past the end yield 0 bits, so a truncated stream decodes as if padded with zeros.
    for (int i = 0; i < n; ++i) value = (value << 1) | (at < bits.size() ? bits[at++] : 0);
    return value;
  };
  std::vector<Segment> segments;
  // Stops when fewer than 4 bits remain for an indicator, or at the all-zero terminator.
  while (at + 4 <= bits.size()) {
    Segment s;
    s.indicator = take(4);
    if (s.indicator == 0) break;
    if (s.indicator == 3) {
      s.count = take(16);
    } else if (s.indicator == 1 || s.indicator == 2 || s.indicator == 4 || s.indicator == 8) {
      s.count = take(widths[cls][s.indicator]);
      int left = s.count;
      while (left > 0) {
        if (s.indicator == 1) {
          const int digits = left >= 3 ? 3 : left;
          const int value = take(digits == 3 ? 10 : digits == 2 ? 7 : 4);
          // Adding 1000, 100 or 10 and dropping the first character keeps leading zeros: 12 in a
          // three-digit group becomes 1012, then 012.
          const std::string text = std::to_string(value + (digits == 3 ? 1000 : digits == 2 ? 100 : 10)).substr(1);
          s.bytes.insert(s.bytes.end(), text.begin(), text.end());
          left -= digits;
        } else if (s.indicator == 2) {
          if (left >= 2) {
            const int value = take(11);
            // Pairs encode 45 x first + second; the % 45 keeps the index inside the table even for
            // 11-bit values above 2024.
            s.bytes.push_back(static_cast<std::uint8_t>(alphabet[value / 45 % 45]));
            s.bytes.push_back(static_cast<std::uint8_t>(alphabet[value % 45]));
            left -= 2;
          } else {
            s.bytes.push_back(static_cast<std::uint8_t>(alphabet[take(6) % 45]));
            left -= 1;
          }
        } else if (s.indicator == 4) {
          s.bytes.push_back(static_cast<std::uint8_t>(take(8)));
          left -= 1;
        } else {
          const int value = take(13);
          // Undoes kanji compaction: 1439 splits into 7 and 0x5F, giving 0x075F, which is below
          // 0x1F00, so adding 0x8140 restores 0x889F, the character used in CapacityLimits.
          int code = (value / 0xC0) << 8 | (value % 0xC0);
          code += code < 0x1F00 ? 0x8140 : 0xC140;
          s.bytes.push_back(static_cast<std::uint8_t>(code >> 8));
          s.bytes.push_back(static_cast<std::uint8_t>(code & 0xFF));
          left -= 1;
        }
      }
    } else {
      break;  // not a mode this encoder writes
    }
    segments.push_back(std::move(s));
  }
  return segments;
}

inline std::vector<std::uint8_t> Concatenate(const std::vector<Segment>& segments) {
  std::vector<std::uint8_t> bytes;
  // Structured Append segments have no payload and add nothing.
  for (const Segment& s : segments) bytes.insert(bytes.end(), s.bytes.begin(), s.bytes.end());
  return bytes;
}

inline std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace qrtest
