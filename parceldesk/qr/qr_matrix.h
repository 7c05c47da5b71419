#pragma once
// A finished QR Code symbol as a module matrix, ready for a renderer.

#include <cstdint>
#include <vector>

struct QrMatrix {
  // The renderer draws the matrix with these pixel margins; with the three light extra
  // columns and rows of the matrix they make a four-module quiet zone on every side.
  static constexpr int MarginLeft = 4;
  static constexpr int MarginTop = 4;
  static constexpr int MarginRight = 1;
  static constexpr int MarginBottom = 1;

  int Version = 0;
  int Level = 0;  // 1 = L, 2 = M, 3 = Q, 4 = H
  int Mask = 0;
  int Size = 0;   // modules per side
  int Width = 0;  // Size + 3: row length in bytes, a multiple of 4, and the row count
  // Width x Width bytes, row after row, 0 light and 1 dark; rows and columns Size to
  // Size + 2 are light.
  std::vector<std::uint8_t> Cells;

  bool IsDark(int x, int y) const {
    return Cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                 static_cast<std::size_t>(x)] != 0;
  }
};
