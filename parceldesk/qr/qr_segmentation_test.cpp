/*
 * Checks clsQRCode::EncodeSegments end to end. The Encode helper runs a dry pass and then a real
 * pass over the same stream, keeps the bits the real pass wrote and parses them back into segments
 * with the test reader. Table tests compare the reported bit totals, the indicator:count list and
 * the round-tripped bytes against hand-worked values. Further tests cover the kanji value and pair
 * rules, the character tables, splits at each version class's count limit, random mixed input,
 * capacity cut-offs, start and bit offsets, and the exceptions for out-of-range arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "qr_code.h"
#include "qr_test_reader.h"

namespace {

using qrtest::Bytes;

struct Encoded {
  clsQRCode::SegmentResult dry;
  clsQRCode::SegmentResult real;
  std::vector<std::uint8_t> bits;  // what the real run wrote
  std::vector<qrtest::Segment> segments;
};

// Both passes get the same input, version, kanji switch and capacity, with start 0 and bit offset
// 0, so their reported results must agree.
Encoded Encode(const std::vector<std::uint8_t>& input, int version, bool kanji = false, int capacity = 0) {
  clsQRCode encoder;
  encoder.SetShiftJisKanji(kanji);
  // Prefilled with 7, a value no written bit can take, so a cell the dry pass touched would show;
  // only the first cell is checked.
  std::vector<std::uint8_t> stream(clsQRCode::BitStreamLength, 7);
  Encoded e;
  const int length = static_cast<int>(input.size());
  e.dry = encoder.EncodeSegments(stream, input, length, version, true, 0, capacity, 0);
  EXPECT_EQ(stream[0], 7) << "dry run wrote to the stream";
  e.real = encoder.EncodeSegments(stream, input, length, version, false, 0, capacity, 0);
  // With a capacity the reported count can exceed what fits. At capacity 37 the phone case reports
  // 39 bits, but only 35 plus two terminator bits are written, so only the capacity is kept.
  const int written = capacity > 0 ? std::min(e.real.BitsWritten, capacity) : e.real.BitsWritten;
  e.bits.assign(stream.begin(), stream.begin() + written);
  e.segments = qrtest::ParseSegments(e.bits, version);
  return e;
}

// Produces e.g. "2:4 1:11" for a four-character alphanumeric segment followed by an eleven-digit
// numeric one. Indicators are 4 byte, 1 numeric, 2 alphanumeric and 8 kanji; no segments give an
// empty string.
std::string ModeList(const std::vector<qrtest::Segment>& segments) {
  std::string list;
  for (const auto& s : segments) {
    if (!list.empty()) list += ' ';
    list += std::to_string(s.indicator) + ":" + std::to_string(s.count);
  }
  return list;
}

struct ModeCase {
  const char* name;
  std::vector<std::uint8_t> input;
  int version;
  bool kanji;
  int bits;           // reported, terminator included
  const char* modes;  // indicator:count per segment
};

// Worked phone case at version 1: "TEL:" in alphanumeric is 4 + 9 + 2 × 11 = 35 bits, the eleven
// digits 4 + 10 + 3 × 10 + 7 = 51, and the 4-bit terminator brings the total to 90. The wider
// count fields of the later classes add 2 + 2 and 4 + 4 bits.
TEST(Segmentation, ChoosesTheShortestStream) {
  const std::vector<std::uint8_t> zhongwen = {0xE4, 0xB8, 0xAD, 0xE6, 0x96, 0x87};  // UTF-8
  // "AB12CD" as one alphanumeric segment costs 4 + 9 + 3 × 11 + 4 = 50, well below splitting "12"
  // out as numeric. Kanji pairs cost 4 + 8 + 2 × 13 + 4 = 42, against 4 + 8 + 32 + 4 = 48 when the
  // same bytes go as bytes.
  const ModeCase cases[] = {
      {"phone", Bytes("TEL:13812345678"), 1, false, 90, "2:4 1:11"},
      {"phone, class 10-26", Bytes("TEL:13812345678"), 10, false, 94, "2:4 1:11"},
      {"phone, class 27-40", Bytes("TEL:13812345678"), 27, false, 98, "2:4 1:11"},
      {"digits", Bytes("01234567"), 1, false, 45, "1:8"},
      {"lower case is bytes", Bytes("hello"), 1, false, 56, "4:5"},
      {"one upper-case letter", Bytes("A"), 1, false, 23, "2:1"},
      {"one digit", Bytes("7"), 1, false, 22, "1:1"},
      {"bytes then digits", Bytes("abc123456789"), 1, false, 84, "4:3 1:9"},
      {"short digit run stays alphanumeric", Bytes("AB12CD"), 1, false, 50, "2:6"},
      {"kanji pairs", {0x93, 0x5F, 0xE4, 0xAA}, 1, true, 42, "8:2"},
      {"kanji needs Shift JIS input", {0x93, 0x5F, 0xE4, 0xAA}, 1, false, 48, "4:4"},
      {"invalid trail still in kanji range", {0x81, 0xFF}, 1, true, 29, "8:1"},
      {"UTF-8 stays bytes", zhongwen, 1, false, 64, "4:6"},
      {"empty", {}, 1, false, 4, ""},
  };
  // Each case must give the same total from both passes, consume all input, write exactly the
  // reported bits and parse back to the input.
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Encoded e = Encode(c.input, c.version, c.kanji);
    EXPECT_EQ(e.dry.BitsWritten, c.bits);
    EXPECT_EQ(e.real.BitsWritten, c.bits);
    EXPECT_EQ(e.real.BytesConsumed, static_cast<int>(c.input.size()));
    EXPECT_EQ(static_cast<int>(e.bits.size()), c.bits);
    EXPECT_EQ(ModeList(e.segments), c.modes);
    EXPECT_EQ(qrtest::Concatenate(e.segments), c.input);
  }
}

TEST(Segmentation, KanjiValues) {
  // (0x93 − 0x81) × 0xC0 + (0x5F − 0x40) = 18 × 192 + 31 = 3487. For 0xE4 the base is 0xC1, so 35
  // × 192 + 106 = 6826, and 0xEB 0xBF reaches the 13-bit maximum 8191.
  EXPECT_EQ(clsQRCode::KanjiValue(0x93, 0x5F), 3487);
  EXPECT_EQ(clsQRCode::KanjiValue(0xE4, 0xAA), 6826);
  EXPECT_EQ(clsQRCode::KanjiValue(0x81, 0x40), 0);
  EXPECT_EQ(clsQRCode::KanjiValue(0xEB, 0xBF), 0x1FFF);

  const Encoded e = Encode({0x93, 0x5F, 0xE4, 0xAA}, 1, true);
  int first = 0, second = 0;
  // At version 1 the first kanji value starts after the 4-bit indicator and the 8-bit count, at
  // bit 12, and the second starts 13 bits later at 25. Bits are read most significant first.
  for (int i = 0; i < 13; ++i) {
    first = first << 1 | e.bits[static_cast<std::size_t>(12 + i)];
    second = second << 1 | e.bits[static_cast<std::size_t>(25 + i)];
  }
  EXPECT_EQ(first, 3487);
  EXPECT_EQ(second, 6826);

  struct PairCase {
    std::uint8_t lead, trail;
    bool kanji;
  };
  // Pairs sit on each edge of the lead ranges 0x81–0x9F and 0xE0–0xEA, on the 0xEB lead whose
  // trail must stay below 0xC0, and on the trail floor of 0x40.
  const PairCase pairs[] = {{0x81, 0x40, true},  {0x9F, 0xFC, true},  {0xE0, 0x40, true},  {0xEA, 0xFF, true},
                            {0xEB, 0xBF, true},  {0xEB, 0xC0, false}, {0x80, 0x80, false}, {0xA0, 0x80, false},
                            {0x81, 0x3F, false}, {0xEC, 0x80, false}, {0xDF, 0x80, false}};
  for (const PairCase& p : pairs)
    EXPECT_EQ(clsQRCode::IsKanjiPair(p.lead, p.trail), p.kanji) << std::hex << int(p.lead) << " " << int(p.trail);
}

TEST(Segmentation, CharacterTables) {
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  // Every byte value is checked. Table members must map to their position in the alphabet and
  // everything else to 0; digits are class 1, the other table members class 2 and the rest 0.
  for (int b = 0; b < 256; ++b) {
    const auto at = alphabet.find(static_cast<char>(b));
    const bool inTable = b != 0 && at != std::string::npos;
    EXPECT_EQ(clsQRCode::AlphanumericValue(static_cast<std::uint8_t>(b)), inTable ? static_cast<int>(at) : 0) << b;
    const int expectedClass = b >= '0' && b <= '9' ? 1 : inTable ? 2 : 0;
    EXPECT_EQ(clsQRCode::CharacterClass(static_cast<std::uint8_t>(b)), expectedClass) << b;
  }
}

// Segments end at the class's largest character count and a new one starts.
TEST(Segmentation, LongRunsAreSplitAtTheCountLimit) {
  struct Case {
    char fill;
    int length, version;
    const char* modes;
  };
  // The limits come from each class: bytes 255 up to version 9 and 65535 from 10; numeric 1023 up
  // to 9, 4095 through 26 and 16383 from 27; alphanumeric 511 up to 9. One character past a limit
  // forces a second segment of one.
  const Case cases[] = {{'a', 256, 1, "4:255 4:1"},
                        {'a', 300, 10, "4:300"},
                        {'1', 1024, 1, "1:1023 1:1"},
                        {'1', 4096, 26, "1:4095 1:1"},
                        {'1', 4096, 27, "1:4096"},
                        {'A', 512, 9, "2:511 2:1"}};
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> input(static_cast<std::size_t>(c.length), static_cast<std::uint8_t>(c.fill));
    const Encoded e = Encode(input, c.version);
    EXPECT_EQ(ModeList(e.segments), c.modes) << c.fill << " x " << c.length;
    EXPECT_EQ(qrtest::Concatenate(e.segments), input);
    EXPECT_EQ(e.dry.BitsWritten, e.real.BitsWritten);
  }
  std::vector<std::uint8_t> kanji;
  // 256 copies of one kanji pair run into the version 1 kanji limit of 255, where a pair counts as
  // one character.
  for (int i = 0; i < 256; ++i) kanji.insert(kanji.end(), {0x88, 0x9F});
  EXPECT_EQ(ModeList(Encode(kanji, 1, true).segments), "8:255 8:1");
}

// The count the dry run reports is exactly what the real run writes, and the stream
// parses back to the input, for inputs mixing every mode.
TEST(Segmentation, DryRunMatchesRealRunOnMixedInput) {
  const std::string pieces[] = {"0123", "9", "HELLO WORLD", "$%*+-./:", "abc", "\x93\x5F", "\xE4\xAA\x81",
                                "\xFF", "  ", "42", "\x88\x9F\x88\x9F"};
  // A fixed seed keeps the 300 rounds reproducible. Each round joins 1 to 12 pieces and picks a
  // version from 1 to 40 and kanji on or off.
  std::mt19937 random(2024);
  for (int round = 0; round < 300; ++round) {
    std::vector<std::uint8_t> input;
    const int parts = 1 + static_cast<int>(random() % 12);
    for (int p = 0; p < parts; ++p) {
      const std::string& piece = pieces[random() % std::size(pieces)];
      input.insert(input.end(), piece.begin(), piece.end());
    }
    const int version = 1 + static_cast<int>(random() % 40);
    const bool kanji = random() % 2 == 0;
    const Encoded e = Encode(input, version, kanji);
    ASSERT_EQ(e.dry.BitsWritten, e.real.BitsWritten) << round;
    ASSERT_EQ(static_cast<int>(e.bits.size()), e.real.BitsWritten);
    ASSERT_EQ(qrtest::Concatenate(e.segments), input) << round << ": " << ModeList(e.segments);
  }
}

TEST(Segmentation, CapacityCutsTheInput) {
  const auto phone = Bytes("TEL:13812345678");
  // "TEL:" takes 35 bits; one more character would need 41 (alphanumeric) or 53.
  const Encoded e = Encode(phone, 1, false, 40);
  EXPECT_EQ(e.real.BytesConsumed, 4);
  EXPECT_EQ(e.real.BitsWritten, 39);
  EXPECT_EQ(e.dry.BytesConsumed, 4);
  EXPECT_EQ(ModeList(e.segments), "2:4");

  // A terminator that does not fit is cut, but still counted.
  const Encoded cut = Encode(phone, 1, false, 37);
  EXPECT_EQ(cut.real.BytesConsumed, 4);
  EXPECT_EQ(cut.real.BitsWritten, 39);

  // The first character alone costs at least 4 + 9 + 6 = 19 bits, above 10, so nothing is consumed
  // and only the terminator is counted.
  const Encoded nothing = Encode(phone, 1, false, 10);
  EXPECT_EQ(nothing.real.BytesConsumed, 0);
  EXPECT_EQ(nothing.real.BitsWritten, 4);
}

TEST(Segmentation, StartOffsetAndBitOffset) {
  clsQRCode encoder;
  const auto input = Bytes("abc0123456789");
  std::vector<std::uint8_t> stream(100, 9);
  // Encodes input bytes 3 to 12, "0123456789", as one numeric segment starting at stream bit 20: 4
  // + 10 + 3 × 10 + 4 = 48 bits, plus the terminator. The stream is prefilled with 9 so that bits
  // 19 and 72 show any stray write.
  const auto r = encoder.EncodeSegments(stream, input, 10, 1, false, 3, 0, 20);
  EXPECT_EQ(r.BytesConsumed, 10);
  EXPECT_EQ(r.BitsWritten, 4 + 10 + 34 + 4);
  EXPECT_EQ(stream[19], 9) << "wrote before the bit offset";
  const std::vector<std::uint8_t> bits(stream.begin() + 20, stream.begin() + 20 + r.BitsWritten);
  EXPECT_EQ(qrtest::Concatenate(qrtest::ParseSegments(bits, 1)), Bytes("0123456789"));
  EXPECT_EQ(stream[20 + static_cast<std::size_t>(r.BitsWritten)], 9) << "wrote past the terminator";
}

// Start 6 with length 5 runs past the ten input bytes, and start −1 is negative. Bit offset 65 and
// capacity 100 exceed the 64-bit stream and are checked only on real runs. The same holds for the
// room check that rejects 1616 bits of byte data, which the dry run still reports.
TEST(Segmentation, RefusesRangesOutsideTheInputOrStream) {
  clsQRCode encoder;
  const auto input = Bytes("0123456789");
  std::vector<std::uint8_t> stream(64, 0);
  EXPECT_THROW(encoder.EncodeSegments(stream, input, 5, 1, true, 6, 0, 0), std::out_of_range);
  EXPECT_THROW(encoder.EncodeSegments(stream, input, 1, 1, true, -1, 0, 0), std::out_of_range);
  EXPECT_THROW(encoder.EncodeSegments(stream, input, 10, 1, false, 0, 0, 65), std::out_of_range);
  EXPECT_THROW(encoder.EncodeSegments(stream, input, 10, 1, false, 0, 100, 0), std::length_error);
  const std::vector<std::uint8_t> many(200, 'x');
  EXPECT_THROW(encoder.EncodeSegments(stream, many, 200, 1, false, 0, 0, 0), std::length_error);
  EXPECT_EQ(encoder.EncodeSegments(stream, many, 200, 1, true, 0, 0, 0).BitsWritten, 4 + 8 + 1600 + 4);
}

}  // namespace
