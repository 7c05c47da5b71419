// Symbol geometry and the error-correction block structure of every version and level.

#include <array>
#include <cstdint>

#include "qr_code.h"
#include "qr_levels.h"

namespace {

// Distance between alignment-pattern centres, counted back from size - 7. Versions 1
// to 6 have at most one pattern, so their entry is never used as a step.
constexpr std::array<std::uint8_t, 40> kAlignmentStep = {
    255, 255, 255, 255, 255, 255, 16, 18, 20, 22, 24, 26, 28, 20, 22, 24, 24, 26, 28, 28,
    22,  24,  24,  26,  26,  28,  28, 24, 24, 26, 26, 26, 28, 28, 24, 26, 26, 26, 28, 28};

// Error-correction blocks, by version, in the level order L, M, Q, H.
constexpr std::array<std::array<std::uint8_t, 4>, 40> kBlockCount = {{
    {1, 1, 1, 1},     {1, 1, 1, 1},     {1, 1, 2, 2},     {1, 2, 2, 4},     {1, 2, 4, 4},
    {2, 4, 4, 4},     {2, 4, 6, 5},     {2, 4, 6, 6},     {2, 5, 8, 8},     {4, 5, 8, 8},
    {4, 5, 8, 11},    {4, 8, 10, 11},   {4, 9, 12, 16},   {4, 9, 16, 16},   {6, 10, 12, 18},
    {6, 10, 17, 16},  {6, 11, 16, 19},  {6, 13, 18, 21},  {7, 14, 21, 25},  {8, 16, 20, 25},
    {8, 17, 23, 25},  {9, 17, 23, 34},  {9, 18, 25, 30},  {10, 20, 27, 32}, {12, 21, 29, 35},
    {12, 23, 34, 37}, {12, 25, 34, 40}, {13, 26, 35, 42}, {14, 28, 38, 45}, {15, 29, 40, 48},
    {16, 31, 43, 51}, {17, 33, 45, 54}, {18, 35, 48, 57}, {19, 37, 51, 60}, {19, 38, 53, 63},
    {20, 40, 56, 66}, {21, 43, 59, 70}, {22, 45, 62, 74}, {24, 47, 65, 77}, {25, 49, 68, 81},
}};

// Error-correction codewords per block, by version, in the level order L, M, Q, H.
constexpr std::array<std::array<std::uint8_t, 4>, 40> kEcPerBlock = {{
    {7, 10, 13, 17},  {10, 16, 22, 28}, {15, 26, 18, 22}, {20, 18, 26, 16}, {26, 24, 18, 22},
    {18, 16, 24, 28}, {20, 18, 18, 26}, {24, 22, 22, 26}, {30, 22, 20, 24}, {18, 26, 24, 28},
    {20, 30, 28, 24}, {24, 22, 26, 28}, {26, 22, 24, 22}, {30, 24, 20, 24}, {22, 24, 30, 24},
    {24, 28, 24, 30}, {28, 28, 28, 28}, {30, 26, 28, 28}, {28, 26, 26, 26}, {28, 26, 30, 28},
    {28, 26, 28, 30}, {28, 28, 30, 24}, {30, 28, 30, 30}, {30, 28, 30, 30}, {26, 28, 30, 30},
    {28, 28, 28, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30},
    {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30},
    {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30}, {30, 28, 30, 30},
}};

// Guards the table lookups and size formulas, which return 0 for versions outside 1..MaxVersion.
bool ValidVersion(int version) { return version >= 1 && version <= clsQRCode::MaxVersion; }

std::size_t Row(int version) { return static_cast<std::size_t>(version - 1); }
// Levels pass through qr::NormalLevel before indexing; columns follow L, M, Q, H for levels 1 to
// 4, so EcPerBlock(1, 4) reads the H column, 17.
std::size_t Column(int level) { return static_cast<std::size_t>(qr::NormalLevel(level) - 1); }

}  // namespace

int clsQRCode::SymbolSize(int version) { return ValidVersion(version) ? 4 * version + 17 : 0; }

// Size squared less the three finders with separators (3 x 64), the two timing lines (2 x (size -
// 16)) and 31 format modules including the dark one reduces to 16v^2 + 128v + 64; then n^2 - 3
// alignment patterns of 25 modules are removed, less 5 modules for each of the 2(n - 2) patterns
// that cross a timing line, plus 36 version-information modules from version 7 on.
int clsQRCode::DataModuleCount(int version) {
  if (!ValidVersion(version)) return 0;
  int modules = 16 * version * version + 128 * version + 64;
  if (version >= 2) {
    const int n = version / 7 + 2;
    // Version 7: 1744 - 140 - 36 = 1568 modules.
    modules -= (25 * n - 10) * n - 55;
  }
  if (version >= 7) modules -= 36;
  return modules;
}

// Leftover modules are dropped: version 2 has 359 modules, so it has 44 codewords and 7 remainder
// bits.
int clsQRCode::CodewordCount(int version) { return DataModuleCount(version) / 8; }

int clsQRCode::BlockCount(int version, int level) {
  return ValidVersion(version) ? kBlockCount[Row(version)][Column(level)] : 0;
}

int clsQRCode::EcPerBlock(int version, int level) {
  return ValidVersion(version) ? kEcPerBlock[Row(version)][Column(level)] : 0;
}

int clsQRCode::DataCodewordCount(int version, int level) {
  if (!ValidVersion(version)) return 0;
  // Version 40-L: 3706 - 25 x 30 = 2956 data codewords.
  return CodewordCount(version) - BlockCount(version, level) * EcPerBlock(version, level);
}

// Version 7 has size 45, so its centres step 16 back from 38 to 22, with 6 first, as the alignment
// test expects.
int clsQRCode::AlignmentStep(int version) {
  return ValidVersion(version) ? kAlignmentStep[Row(version)] : 0;
}

// Centres per row or column; version 1 gives 1, so the count below is 0, and version 7 gives 3, so
// 9 - 3 = 6 patterns once the three finder corners are removed.
int clsQRCode::AlignmentCountPerSide(int version) { return version > 1 ? version / 7 + 2 : 1; }

int clsQRCode::AlignmentPatternCount(int version) {
  const int n = AlignmentCountPerSide(version);
  return n > 1 ? n * n - 3 : 0;
}
