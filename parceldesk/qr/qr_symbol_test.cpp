/*
 * Checks the QR encoder against fixed values and against its own invariants: the geometry and
 * block tables, the function-pattern map against the module counts, the interleaved codeword
 * sequence against Reed-Solomon roots, and finished symbols read back through the qrtest reader.
 * Readback runs ReadDataCodewords, then Bits and ParseSegments with the symbol's version, then
 * Concatenate, so tests compare decoded bytes rather than cell images. Function-pattern buffers
 * are (size + 3) squared, the same width as QrMatrix::Width, and the three extra rows and columns
 * must stay zero. Levels 1 to 4 select the L, M, Q, H table columns, and version 0 lets the
 * encoder choose.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qr_code.h"
#include "qr_test_reader.h"

namespace {

using qrtest::Bytes;

// Reads the 15 format bits from the copy around the top-left finder and from the one
// split between the other two, bit 14 first.
std::pair<int, int> FormatWords(const QrMatrix& s) {
  int first = 0, second = 0;
  const int n = s.Size;
  auto at = [&](int x, int y) { return s.IsDark(x, y) ? 1 : 0; };
  for (int i = 14; i >= 0; --i) {
    // First copy: bits 0-5 run down column 8 from row 0, bit 6 skips the timing row to (8,7), bit
    // 7 is (8,8), bit 8 is (7,8), and bits 9-14 run along row 8 from x = 5 to 0, so column 6 is
    // never read.
    const int x1 = i <= 5 ? 8 : i == 6 ? 8 : i == 7 ? 8 : i == 8 ? 7 : 14 - i;
    const int y1 = i <= 5 ? i : i == 6 ? 7 : 8;
    first = first << 1 | at(x1, y1);
    // Second copy: bits 0-7 run along row 8 from x = n-1 leftwards to n-8, and bits 8-14 run down
    // column 8 from y = n-7 to n-1; the module (8, n-8) just above is checked for darkness
    // separately.
    second = second << 1 | (i <= 7 ? at(n - 1 - i, 8) : at(8, n - 15 + i));
  }
  return {first, second};
}

TEST(SymbolLayout, GeometryOfEveryVersion) {
  EXPECT_EQ(clsQRCode::SymbolSize(1), 21);
  EXPECT_EQ(clsQRCode::SymbolSize(40), 177);
  // Versions outside 1..40 give 0 from the geometry functions instead of failing.
  EXPECT_EQ(clsQRCode::SymbolSize(0), 0);
  EXPECT_EQ(clsQRCode::SymbolSize(41), 0);
  EXPECT_EQ(clsQRCode::CodewordCount(1), 26);
  EXPECT_EQ(clsQRCode::CodewordCount(7), 196);
  EXPECT_EQ(clsQRCode::CodewordCount(40), 3706);
  EXPECT_EQ(clsQRCode::DataModuleCount(0), 0);
  EXPECT_EQ(clsQRCode::AlignmentPatternCount(1), 0);
  EXPECT_EQ(clsQRCode::AlignmentPatternCount(2), 1);
  EXPECT_EQ(clsQRCode::AlignmentPatternCount(7), 6);
  EXPECT_EQ(clsQRCode::AlignmentPatternCount(40), 46);
  EXPECT_EQ(clsQRCode::DataCodewordCount(1, 2), 16);
  EXPECT_EQ(clsQRCode::DataCodewordCount(40, 1), 2956);
  EXPECT_EQ(clsQRCode::DataCodewordCount(40, 4), 1276);
  EXPECT_EQ(clsQRCode::BlockCount(40, 4), 81);
  EXPECT_EQ(clsQRCode::EcPerBlock(1, 4), 17);

  // The function patterns leave exactly the modules the codewords need, in every
  // version; a misplaced or overlapping pattern changes that count.
  for (int v = 1; v <= 40; ++v) {
    // DrawFunctionPatterns marks function modules non-zero; zeros inside the size x size area
    // count as free, and the three extra rows and columns must never be written.
    const int width = clsQRCode::SymbolSize(v) + 3;
    std::vector<std::uint8_t> function(static_cast<std::size_t>(width * width), 0);
    clsQRCode::DrawFunctionPatterns(function, v);
    int free = 0;
    for (int y = 0; y < width - 3; ++y)
      for (int x = 0; x < width - 3; ++x) free += function[static_cast<std::size_t>(y * width + x)] == 0;
    EXPECT_EQ(free, clsQRCode::DataModuleCount(v)) << "version " << v;
    for (int i = 0; i < width; ++i) {
      for (int extra = width - 3; extra < width; ++extra) {
        EXPECT_EQ(function[static_cast<std::size_t>(i * width + extra)], 0);
        EXPECT_EQ(function[static_cast<std::size_t>(extra * width + i)], 0);
      }
    }
    // Data capacity is what remains after the check codewords, never negative.
    for (int level = 1; level <= 4; ++level) EXPECT_GT(clsQRCode::DataCodewordCount(v, level), 0);
  }
}

TEST(SymbolLayout, AlignmentCentres) {
  struct Case {
    int version;
    std::vector<int> centres;
  };
  const Case cases[] = {{2, {6, 18}},
                        {7, {6, 22, 38}},
                        {14, {6, 26, 46, 66}},
                        {22, {6, 26, 50, 74, 98}},
                        {32, {6, 34, 60, 86, 112, 138}},
                        {36, {6, 24, 50, 76, 102, 128, 154}},
                        {40, {6, 30, 58, 86, 114, 142, 170}}};
  for (const Case& c : cases) {
    const int size = clsQRCode::SymbolSize(c.version);
    const int width = size + 3;
    std::vector<std::uint8_t> f(static_cast<std::size_t>(width * width), 0);
    clsQRCode::DrawFunctionPatterns(f, c.version);
    auto at = [&](int x, int y) { return f[static_cast<std::size_t>(y * width + x)]; };
    for (int cx : c.centres)
      for (int cy : c.centres) {
        // These three centres belong to the finders, so no alignment pattern is drawn there.
        const bool finder = (cx == 6 && cy == 6) || (cx == 6 && cy == size - 7) || (cx == size - 7 && cy == 6);
        if (finder) continue;
        // The centre and the ring two modules out must read 1 and the ring one module out must
        // read 2, so a pattern shifted by even one module fails.
        EXPECT_EQ(at(cx, cy), 1) << c.version << " (" << cx << "," << cy << ")";
        EXPECT_EQ(at(cx + 1, cy + 1), 2) << c.version << " (" << cx << "," << cy << ")";
        EXPECT_EQ(at(cx - 2, cy + 2), 1) << c.version << " (" << cx << "," << cy << ")";
      }
  }
}

TEST(SymbolBuild, VersionOneMediumCodewords) {
  clsQRCode encoder;
  std::vector<std::uint8_t> stream(clsQRCode::BitStreamLength, 0);
  const auto digits = Bytes("01234567");
  const auto written = encoder.EncodeSegments(stream, digits, 8, 1, false, 0, 0, 0);
  // Sixteen data codewords ending in alternating 236, 17 padding, then the ten check codewords of
  // version 1-M's single block (EcPerBlock(1, 2) is 10).
  const std::vector<std::uint8_t> expected = {16,  32,  12,  86,  97,  128, 236, 17, 236, 17, 236, 17, 236,
                                              17,  236, 17,  165, 36,  212, 193, 237, 54, 199, 135, 44, 85};
  EXPECT_EQ(encoder.CodewordSequence(stream, written.BitsWritten, 1, 2), expected);

  const auto symbol = encoder.EncodeSymbol(digits, 1, 2, 0);
  ASSERT_TRUE(symbol);
  // ReadDataCodewords returns only the data codewords, so only the first 16 are compared.
  const std::vector<std::uint8_t> data(expected.begin(), expected.begin() + 16);
  EXPECT_EQ(qrtest::ReadDataCodewords(*symbol), data);
}

// Each block, data codewords followed by its check codewords, must be a Reed-Solomon
// codeword: zero at the roots 2^0 .. 2^(ec-1). Checked for every version and level,
// which includes the mixes of short and long blocks.
TEST(SymbolBuild, EveryBlockIsACodeword) {
  clsFiniteField field;
  ASSERT_TRUE(field.Init(256, 285, 2));
  clsQRCode encoder;
  std::vector<std::uint8_t> stream(clsQRCode::BitStreamLength);
  // A deterministic mix of 0 and 1 bits fills the stream; passing exactly data * 8 bits leaves no
  // room for padding, so every data codeword must come from this stream.
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<std::uint8_t>((i * 7919 >> 3) & 1);
  for (int version = 1; version <= 40; ++version) {
    for (int level = 1; level <= 4; ++level) {
      const int blocks = clsQRCode::BlockCount(version, level);
      const int ec = clsQRCode::EcPerBlock(version, level);
      const int data = clsQRCode::DataCodewordCount(version, level);
      const auto sequence = encoder.CodewordSequence(stream, data * 8, version, level);
      ASSERT_EQ(static_cast<int>(sequence.size()), clsQRCode::CodewordCount(version));
      // For 5-Q: 134 codewords less 4 blocks of 18 check codewords leaves 62 data; longLength is
      // 16 and 62 % 4 = 2, so blocks 0-1 hold 15 codewords and blocks 2-3 hold 16.
      const int longLength = (data + blocks - 1) / blocks;
      const int shortBlocks = data % blocks > 0 ? blocks - data % blocks : 0;
      int next = 0;
      for (int f = 0; f < blocks; ++f) {
        std::vector<int> block;  // highest degree first
        const int length = f < shortBlocks ? longLength - 1 : longLength;
        for (int k = 0; k < length; ++k) {
          // Codewords are interleaved column by column across blocks; the last column exists only
          // in long blocks, so its index counts from the first long block: in 5-Q the 16th
          // codewords of blocks 2 and 3 sit at 60 and 61.
          const int position = k < longLength - 1 ? k * blocks + f : (longLength - 1) * blocks + (f - shortBlocks);
          block.push_back(sequence[static_cast<std::size_t>(position)]);
          // Blocks hold the stream's bytes in order, first block first.
          int expected = 0;
          for (int bit = 0; bit < 8; ++bit) expected = expected << 1 | stream[static_cast<std::size_t>(next * 8 + bit)];
          ASSERT_EQ(block.back(), expected) << "version " << version << " level " << level << " codeword " << next;
          ++next;
        }
        // Check codewords follow all data codewords and are interleaved the same way, each block
        // having ec of them.
        for (int k = 0; k < ec; ++k) block.push_back(sequence[static_cast<std::size_t>(data + k * blocks + f)]);
        for (int root = 0; root < ec; ++root) {
          int value = 0;
          // Horner's rule evaluates the block polynomial at 2^root; a Reed-Solomon codeword gives
          // zero at each of the ec roots.
          for (int c : block) value = field.Add(field.Multiply(value, field.Exp(root)), c);
          ASSERT_EQ(value, 0) << "version " << version << " level " << level << " block " << f << " root " << root;
        }
      }
      ASSERT_EQ(next, data);
    }
  }
}

TEST(SymbolBuild, EmptyInputIsTerminatorAndPadding) {
  clsQRCode encoder;
  // Empty input at level 2 lands in version 1-M, whose 16 data codewords hold one zero byte
  // (terminator and bit padding) and then the alternating 0xEC, 0x11 pad bytes.
  const auto symbol = encoder.EncodeSymbol(std::vector<std::uint8_t>{}, 0, 2, 0);
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->Version, 1);
  const std::vector<std::uint8_t> expected = {0x00, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC,
                                              0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC, 0x11, 0xEC};
  EXPECT_EQ(qrtest::ReadDataCodewords(*symbol), expected);
}

TEST(SymbolBuild, PhoneNumberIsVersionOne) {
  clsQRCode encoder;
  const auto symbol = encoder.EncodeSymbol("TEL:13812345678", 0, 2, -1);
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->Version, 1);
  EXPECT_EQ(symbol->Size, 21);
  EXPECT_EQ(symbol->Width, 24);
  EXPECT_EQ(symbol->Cells.size(), 24u * 24u);
  EXPECT_EQ(symbol->Mask, 0);
  // The encoder may split the text into several segments, so only their concatenation is compared.
  const auto segments = qrtest::ParseSegments(qrtest::Bits(qrtest::ReadDataCodewords(*symbol)), 1);
  EXPECT_EQ(qrtest::Concatenate(segments), Bytes("TEL:13812345678"));
}

TEST(SymbolBuild, FormatInformation) {
  struct Case {
    int level, mask, word;
  };
  const Case cases[] = {{1, 0, 0b111011111000100},
                        {2, 0, 0b101010000010010},
                        {3, 0, 0b011010101011111},
                        {4, 0, 0b001011010001001},
                        {2, 5, 0b100000011001110}};
  clsQRCode encoder;
  for (const Case& c : cases) {
    const auto symbol = encoder.EncodeSymbol("HELLO", 1, c.level, c.mask);
    ASSERT_TRUE(symbol);
    const auto [first, second] = FormatWords(*symbol);
    EXPECT_EQ(first, c.word) << "level " << c.level << " mask " << c.mask;
    EXPECT_EQ(second, c.word) << "level " << c.level << " mask " << c.mask;
    // Dark module at (8, size - 8), next to the column half of the second format copy.
    EXPECT_TRUE(symbol->IsDark(8, symbol->Size - 8));
  }
}

TEST(SymbolBuild, VersionInformation) {
  // Version information is the version shifted up 12 bits plus its 12-bit BCH remainder under
  // 0x1F25; for version 7 this is the 18-bit word below.
  const int word = 7 * 4096 + clsQRCode::BchRemainder(7, 0x1F25, 4096, 12);
  EXPECT_EQ(word, 0b000111110010010100);
  EXPECT_EQ(clsQRCode::BchRemainder(0b00101, 0x537, 1024, 10), 0b0011011100);

  clsQRCode encoder;
  for (int version : {7, 21, 40}) {
    const auto symbol = encoder.EncodeSymbol("VERSION", version, 1, 3);
    ASSERT_TRUE(symbol);
    const int n = symbol->Size;
    int lowerLeft = 0, upperRight = 0;
    for (int i = 17; i >= 0; --i) {
      // Bit i sits at column i / 3, row n - 11 + i % 3 of the lower-left 6 x 3 block, and at the
      // transposed position in the upper-right block; bit 17 is read first, so it ends up highest.
      lowerLeft = lowerLeft << 1 | symbol->IsDark(i / 3, n - 11 + i % 3);
      upperRight = upperRight << 1 | symbol->IsDark(n - 11 + i % 3, i / 3);
    }
    const int expected = version * 4096 + clsQRCode::BchRemainder(version, 0x1F25, 4096, 12);
    EXPECT_EQ(lowerLeft, expected) << version;
    EXPECT_EQ(upperRight, expected) << version;
  }
}

TEST(SymbolBuild, OutOfRangeOptionsAreReplaced) {
  clsQRCode encoder;
  const auto reference = encoder.EncodeSymbol("HELLO 123", 2, 2, 0);
  ASSERT_TRUE(reference);
  // Each of these level and mask pairs must produce the same cells, and report the same level and
  // mask, as level 2 with mask 0.
  for (const auto& [level, mask] : std::vector<std::pair<int, int>>{{2, -1}, {2, 8}, {0, 0}, {5, 0}, {-7, 99}}) {
    const auto other = encoder.EncodeSymbol("HELLO 123", 2, level, mask);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->Cells, reference->Cells) << level << " " << mask;
    EXPECT_EQ(other->Level, 2);
    EXPECT_EQ(other->Mask, 0);
  }
  // Mask 1 must change the cells, so the comparison above is sensitive to the mask.
  const auto masked = encoder.EncodeSymbol("HELLO 123", 2, 2, 1);
  ASSERT_TRUE(masked);
  EXPECT_NE(masked->Cells, reference->Cells);
}

// The standard's capacities: the largest input of each kind that fits, and one more
// that does not.
TEST(SymbolBuild, CapacityLimits) {
  struct Case {
    int version, level;
    char fill;
    int fits;
  };
  // Fill '1' tests numeric mode, 'A' alphanumeric and 'a' byte mode; at 1-L, 41 digits take 4 + 10
  // + 13 x 10 + 7 = 151 of the 152 data bits, and a 42nd needs 154.
  const Case cases[] = {{1, 1, '1', 41},     {1, 4, '1', 17},     {1, 2, 'A', 20},     {1, 3, 'a', 11},
                        {10, 2, 'a', 213},   {40, 1, '1', 7089},  {40, 1, 'A', 4296},  {40, 1, 'a', 2953},
                        {40, 4, 'a', 1273},  {40, 4, '1', 3057},  {40, 4, 'A', 1852}};
  clsQRCode encoder;
  for (const Case& c : cases) {
    const std::string fits(static_cast<std::size_t>(c.fits), c.fill);
    const auto symbol = encoder.EncodeSymbol(fits, c.version, c.level, 0);
    ASSERT_TRUE(symbol) << c.version << "-" << c.level << " " << c.fill << " x " << c.fits;
    const auto segments = qrtest::ParseSegments(qrtest::Bits(qrtest::ReadDataCodewords(*symbol)), c.version);
    EXPECT_EQ(qrtest::Concatenate(segments), Bytes(fits));
    EXPECT_FALSE(encoder.EncodeSymbol(fits + c.fill, c.version, c.level, 0))
        << c.version << "-" << c.level << " " << c.fill << " x " << c.fits + 1;
    const auto automatic = encoder.EncodeSymbol(fits, 0, c.level, 0);
    ASSERT_TRUE(automatic);
    EXPECT_LE(automatic->Version, c.version);
  }

  std::vector<std::uint8_t> kanji;
  // In kanji mode, ten Shift JIS pairs take 4 + 8 + 10 x 13 = 142 of 1-L's 152 data bits; an
  // eleventh needs 155.
  for (int i = 0; i < 10; ++i) kanji.insert(kanji.end(), {0x88, 0x9F});
  encoder.SetShiftJisKanji(true);
  EXPECT_TRUE(encoder.EncodeSymbol(kanji, 1, 1, 0));
  kanji.insert(kanji.end(), {0x88, 0x9F});
  EXPECT_FALSE(encoder.EncodeSymbol(kanji, 1, 1, 0));
}

TEST(SymbolBuild, AutomaticVersionMeasuresWithEachClassWidths) {
  clsQRCode encoder;
  // Too long for versions 1-9; with the 16-bit byte count of versions 10-26 it needs
  // 2432 bits, which version 11-L holds and 10-L does not.
  const auto symbol = encoder.EncodeSymbol(std::string(300, 'a'), 0, 1, 0);
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->Version, 11);
  const auto segments = qrtest::ParseSegments(qrtest::Bits(qrtest::ReadDataCodewords(*symbol)), 11);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].count, 300);

  // 7089 digits is the 40-L limit, so with one more no version is left to choose.
  EXPECT_EQ(encoder.EncodeSymbol(std::string(7090, '1'), 0, 1, 0), std::nullopt);
  EXPECT_EQ(encoder.EncodeSymbol(std::string(7089, '1'), 0, 1, 0)->Version, 40);
}

// How long the refusal takes is measured by the QR benchmark.
TEST(SymbolBuild, OversizedInputIsRefused) {
  clsQRCode encoder;
  const std::vector<std::uint8_t> huge(1 << 20, '7');
  std::vector<QrMatrix> symbols;
  EXPECT_FALSE(encoder.EncodeSymbol(huge, 0, 2, 0));
  EXPECT_FALSE(encoder.EncodeSymbol(huge, 1, 2, 0));
  EXPECT_EQ(encoder.EncodeSequence(huge, symbols, 0, 2, 0, 16), 0);
  EXPECT_EQ(encoder.EncodeSequence(huge, symbols, 5, 2, 0, 0), 0);
}

// A fixed version far too small for the input must be refused without writing more
// bits than the stream holds.
TEST(SymbolBuild, FixedVersionTooSmall) {
  clsQRCode encoder;
  EXPECT_FALSE(encoder.EncodeSymbol(std::string(7000, 'x'), 1, 1, 0));
  EXPECT_FALSE(encoder.EncodeSymbol("TEL:13812345678", 1, 4, 0));  // 86 bits, 72 available
  std::vector<std::uint8_t> stream(clsQRCode::BitStreamLength, 0);
  EXPECT_FALSE(encoder.BuildSymbol(stream, 9 * 8 + 5, 1, 4, 0));
  EXPECT_TRUE(encoder.BuildSymbol(stream, 9 * 8 + 4, 1, 4, 0));
  // BuildSymbol has no automatic version: both 0 and 41 are refused.
  EXPECT_FALSE(encoder.BuildSymbol(stream, 8, 0, 2, 0));
  EXPECT_FALSE(encoder.BuildSymbol(stream, 8, 41, 2, 0));
}

}  // namespace
