/*
 * Checks clsQRCode::EncodeSequence by decoding each symbol's data codewords back into segments.
 * The first segment must carry indicator 3. Its 16-bit count packs the symbol's index in the top
 * four bits, the last index in the next four and the XOR of all the data in the low eight. The
 * remaining segments join into that symbol's share of the data. ExpectSequenceOf checks every
 * header against the symbol's position and the whole data, checks that all symbols share one
 * version, and checks that the shares join back into the data.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "qr_code.h"
#include "qr_test_reader.h"

namespace {

using qrtest::Bytes;

struct Part {
  int index = -1, last = -1, parity = -1;
  std::vector<std::uint8_t> bytes;
};

Part ReadPart(const QrMatrix& symbol) {
  const auto segments = qrtest::ParseSegments(qrtest::Bits(qrtest::ReadDataCodewords(symbol)), symbol.Version);
  Part part;
  // A symbol without that header yields the −1 defaults, which no expectation in ExpectSequenceOf
  // accepts.
  if (segments.empty() || segments[0].indicator != 3) return part;
  part.index = segments[0].count >> 12;
  part.last = segments[0].count >> 8 & 15;
  part.parity = segments[0].count & 255;
  part.bytes = qrtest::Concatenate(std::vector<qrtest::Segment>(segments.begin() + 1, segments.end()));
  return part;
}

// Byte-wise XOR starting from 0, so empty data gives parity 0.
int Parity(const std::vector<std::uint8_t>& data) {
  return std::accumulate(data.begin(), data.end(), 0, [](int a, std::uint8_t b) { return a ^ b; });
}

// Reads every symbol back and checks headers, order and that the parts join up.
void ExpectSequenceOf(const std::vector<QrMatrix>& symbols, const std::vector<std::uint8_t>& data) {
  std::vector<std::uint8_t> joined;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const Part part = ReadPart(symbols[k]);
    EXPECT_EQ(part.index, static_cast<int>(k));
    EXPECT_EQ(part.last, static_cast<int>(symbols.size()) - 1);
    EXPECT_EQ(part.parity, Parity(data));
    EXPECT_EQ(symbols[k].Version, symbols[0].Version);
    joined.insert(joined.end(), part.bytes.begin(), part.bytes.end());
  }
  EXPECT_EQ(joined, data);
}

TEST(Sequence, ThreeSymbolsCarryTheirPositions) {
  clsQRCode encoder;
  const auto data = Bytes("Structured append splits one message over several symbols, 0123456789.");
  std::vector<QrMatrix> symbols;
  // Version 0 lets the encoder choose. The fifth argument is the mask, as symbols[1].Mask shows,
  // and the sixth is the number of symbols wanted.
  ASSERT_EQ(encoder.EncodeSequence(data, symbols, 0, 2, 3, 3), 3);
  ASSERT_EQ(symbols.size(), 3u);
  ExpectSequenceOf(symbols, data);
  const Part second = ReadPart(symbols[1]);
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(second.last, 2);
  EXPECT_EQ(symbols[1].Mask, 3);

  // The version chosen is the smallest that manages with three symbols.
  std::vector<QrMatrix> smaller;
  // One version lower must either be refused or need more than three symbols; a count of 0 asks
  // for as many as needed.
  const int needed = encoder.EncodeSequence(data, smaller, symbols[0].Version - 1, 2, 3, 0);
  EXPECT_TRUE(needed == 0 || needed > 3) << needed;
}

TEST(Sequence, DataThatFitsOneSymbolStillGetsTheHeader) {
  clsQRCode encoder;
  std::vector<QrMatrix> symbols;
  ASSERT_EQ(encoder.EncodeSequence(Bytes("TEL:13812345678"), symbols, 0, 2, 0, 3), 1);
  const Part part = ReadPart(symbols[0]);
  EXPECT_EQ(part.index, 0);
  EXPECT_EQ(part.last, 0);
  EXPECT_EQ(part.bytes, Bytes("TEL:13812345678"));

  // Empty data still gives one symbol whose header is followed by no bytes, both with a chosen
  // version and with version 4 fixed.
  ASSERT_EQ(encoder.EncodeSequence({}, symbols, 0, 2, 0, 1), 1);
  EXPECT_EQ(ReadPart(symbols[0]).bytes.size(), 0u);
  ASSERT_EQ(encoder.EncodeSequence({}, symbols, 4, 2, 0, 0), 1);
}

TEST(Sequence, SixteenSymbols) {
  clsQRCode encoder;
  std::string text;
  // Sixteen is the most that a four-bit index can address; the text mixes ASCII with UTF-8
  // Chinese.
  for (int i = 0; i < 60; ++i) text += "Parcel " + std::to_string(i) + " 中转站; ";
  const auto data = Bytes(text);
  std::vector<QrMatrix> symbols;
  ASSERT_EQ(encoder.EncodeSequence(data, symbols, 0, 4, 6, 16), 16);
  ExpectSequenceOf(symbols, data);
}

TEST(Sequence, FixedVersionMakesAsManyAsNeeded) {
  clsQRCode encoder;
  const auto data = Bytes(std::string(100, 'x'));
  std::vector<QrMatrix> symbols;
  // Version 1-L: 152 data bits, 20 for the header and 12 for the byte segment's mode
  // and count leave 15 bytes per symbol. The count is not used with a fixed version.
  ASSERT_EQ(encoder.EncodeSequence(data, symbols, 1, 1, 0, 2), 7);
  ExpectSequenceOf(symbols, data);
  for (const QrMatrix& s : symbols) EXPECT_EQ(s.Version, 1);

  // 241 bytes at 15 per symbol would need 17 symbols, one more than the header allows, so the call
  // fails and leaves no symbols; 240 bytes fill exactly 16.
  EXPECT_EQ(encoder.EncodeSequence(Bytes(std::string(16 * 15 + 1, 'x')), symbols, 1, 1, 0, 0), 0);
  EXPECT_TRUE(symbols.empty());
  EXPECT_EQ(encoder.EncodeSequence(Bytes(std::string(16 * 15, 'x')), symbols, 1, 1, 0, 0), 16);
}

TEST(Sequence, RefusedCounts) {
  clsQRCode encoder;
  std::vector<QrMatrix> symbols(2);
  // Counts outside 1 to 16 are refused, and the output vector, filled beforehand, is cleared.
  for (int count : {0, 17, -1}) {
    EXPECT_EQ(encoder.EncodeSequence(Bytes("HELLO"), symbols, 0, 2, 0, count), 0) << count;
    EXPECT_TRUE(symbols.empty());
  }
  // More than sixteen symbols of version 40-H would be needed.
  EXPECT_EQ(encoder.EncodeSequence(Bytes(std::string(16 * 1273, 'a')), symbols, 0, 4, 0, 16), 0);
}

// A kanji pair must not be split across symbols in kanji mode, and each symbol's
// segmentation starts afresh.
TEST(Sequence, ShiftJisTextAcrossSymbols) {
  clsQRCode encoder;
  encoder.SetShiftJisKanji(true);
  std::vector<std::uint8_t> data;
  // Each repeat is two kanji pairs followed by three digits. With version 2 fixed the data must
  // spread over several symbols, so the cuts fall among the pairs.
  for (int i = 0; i < 40; ++i) data.insert(data.end(), {0x93, 0xFA, 0x96, 0x7B, '1', '2', '3'});
  std::vector<QrMatrix> symbols;
  const int count = encoder.EncodeSequence(data, symbols, 2, 2, 0, 0);
  ASSERT_GT(count, 1);
  ExpectSequenceOf(symbols, data);
}

}  // namespace
