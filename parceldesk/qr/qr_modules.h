#pragma once
// Where the mask patterns, the format information and the version information sit in a
// symbol. Shared by the symbol builder, which draws them, and the mask scorer, which
// places them on every candidate before scoring it.

#include "qr_code.h"

namespace qr {

// The mask pattern's condition for row i, column j: the module is inverted when it holds.
inline bool MaskHolds(int mask, int i, int j) {
  switch (mask) {
    case 0: return (i + j) % 2 == 0;
    case 1: return i % 2 == 0;
    case 2: return j % 3 == 0;
    case 3: return (i + j) % 3 == 0;
    case 4: return (i / 2 + j / 3) % 2 == 0;
    case 5: return (i * j) % 2 + (i * j) % 3 == 0;
    case 6: return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    default: return ((i * j) % 3 + (i + j) % 2) % 2 == 0;
  }
}

// The 15-bit format word of a level (1..4) and mask (0..7), bit 14 most significant.
inline int FormatWord(int level, int mask) {
  constexpr int kGenerator = 0x537;  // x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
  // Keeps the format information from ever being all zero.
  constexpr int kXor = 0b101010000010010;
  const int value = ((level - 1) ^ 1) * 8 + mask;
  return (value * 1024 + clsQRCode::BchRemainder(value, kGenerator, 1024, 10)) ^ kXor;
}

// The 18-bit version word (versions 7 and above carry it).
inline int VersionWord(int version) {
  constexpr int kGenerator = 0x1F25;  // x^12 + x^11 + x^10 + x^9 + x^8 + x^5 + x^2 + 1
  return version * 4096 + clsQRCode::BchRemainder(version, kGenerator, 4096, 12);
}

// Calls place(x, y, bit) for both copies of each format bit: one around the top-left
// finder, one split between the other two.
template <class Place>
void ForEachFormatModule(int size, Place place) {
  for (int i = 0; i <= 5; ++i) place(8, i, i);
  place(8, 7, 6);
  place(8, 8, 7);
  place(7, 8, 8);
  for (int i = 9; i <= 14; ++i) place(14 - i, 8, i);
  for (int i = 0; i <= 7; ++i) place(size - 1 - i, 8, i);
  for (int i = 8; i <= 14; ++i) place(8, size - 15 + i, i);
}

// Calls place(x, y, bit) for both copies of each version bit.
template <class Place>
void ForEachVersionModule(int size, Place place) {
  for (int i = 0; i < 18; ++i) {
    place(i / 3, size - 11 + i % 3, i);
    place(size - 11 + i % 3, i / 3, i);
  }
}

}  // namespace qr
