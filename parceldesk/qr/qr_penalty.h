#pragma once
// Penalty scoring of QR Code symbols and the choice of the mask that scores lowest, as
// readers are best served by: few long runs and blocks of one colour, nothing that looks
// like a finder pattern, and about as many dark modules as light ones.

#include <cstdint>
#include <span>

#include "qr_matrix.h"

namespace qr {

struct PenaltyScore {
  // Rows and columns: 3 for each run of five modules of one colour, 1 more for each
  // further module of the run.
  int Runs = 0;
  // 3 for each 2 x 2 block of one colour; overlapping blocks each count.
  int Blocks = 0;
  // Rows and columns: 40 for each dark-light-dark-dark-dark-light-dark pattern with four
  // light modules before it, and 40 for each with four light modules after it. Outside
  // the symbol is the light quiet zone.
  int FinderLike = 0;
  // 10 for each full 5 % by which the share of dark modules differs from half.
  int Balance = 0;

  int Total() const { return Runs + Blocks + FinderLike + Balance; }
  bool operator==(const PenaltyScore&) const = default;
};

// The largest matrix the scorer takes: a version 40 symbol.
constexpr int kMaxScoredSize = 177;

// Scores the Size x Size modules of a matrix as they stand. Throws
// std::invalid_argument for a size outside 1..177 or cells that do not cover it.
PenaltyScore ScorePenalty(const QrMatrix& matrix);

// Finishes a symbol with the mask 0..7 that scores lowest once applied with its format
// (and version) information in place, the lowest mask number among equal scores, and
// returns that mask. symbol: the function matrix, (size + 3) bytes a row, 0 free,
// 1 dark, 2 light, replaced by the finished symbol (0 light, 1 dark); data: size x size
// codeword modules before masking.
int ApplyBestMask(std::span<std::uint8_t> symbol, std::span<const std::uint8_t> data, int version, int level);

}  // namespace qr
