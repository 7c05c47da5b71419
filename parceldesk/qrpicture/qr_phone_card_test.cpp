/*
 * Tests the phone card end to end. Each picture's bitmap is read back into pixels, rebuilt as a QR
 * matrix and parsed into segments with the qrtest reader. The result is compared with what
 * clsQRCode encodes for the expected bytes. The PhoneCard fixture holds a COM apartment and a
 * fresh encoder for each test, since the pictures are COM objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ansi_codepage.h"
#include "picture_readback.h"
#include "qr_phone_card.h"
#include "qr_test_reader.h"
#include "text_convert.h"

namespace {

using namespace qrcard;
using picturetest::BlackPixel;
using picturetest::WhitePixel;

class PhoneCard : public ::testing::Test {
 protected:
  // The symbol a picture shows, read from its pixels, and the segments it carries.
  static std::vector<qrtest::Segment> SegmentsOf(IPicture* picture, int level, int mask) {
    // Level and mask must be the ones the card used, because they are given to the reader rather
    // than read from the pixels.
    const QrMatrix symbol =
        picturetest::ReadSymbol(picturetest::ReadPixels(picture), level, mask);
    return qrtest::ParseSegments(qrtest::Bits(qrtest::ReadDataCodewords(symbol)), symbol.Version);
  }

  static OptionSelection With(std::initializer_list<std::pair<OptionList, long>> changes) {
    // Starts from the initial selection, so each case states only what differs from the form's
    // defaults.
    OptionSelection selection = InitialSelection();
    for (const auto& [list, index] : changes) selection[list] = index;
    return selection;
  }

  picturetest::ComApartment apartment_;
  clsQRCode encoder_;
};

TEST(PhoneCardOptions, ListsHoldTheirTextsInIndexOrder) {
  struct Case {
    OptionList list;
    const wchar_t* tip;
    std::size_t entries;
    const wchar_t* initial;
    std::vector<std::pair<std::size_t, const wchar_t*>> at;
  };
  const Case cases[] = {
      {VersionList, L"Version", 41, L"Automatic", {{1, L"1"}, {40, L"40"}}},
      {LevelList, L"Error correction level", 4, L"M - 15%",
       {{0, L"L - 7%"}, {2, L"Q - 25%"}, {3, L"H - 30%"}}},
      {MaskList, L"Mask type", 9, L"Automatic", {{1, L"0"}, {8, L"7"}}},
      {EncodingList, L"Text encoding", 3, L"UTF-8", {{0, L"ANSI"}, {2, L"From file"}}},
      {SymbolCountList, L"Structured append", 17, L"1", {{0, L"Auto"}, {16, L"16"}}},
  };
  const OptionSelection initial = InitialSelection();
  for (const Case& c : cases) {
    const OptionListTexts& texts = OptionLists()[c.list];
    SCOPED_TRACE(c.tip);
    EXPECT_EQ(texts.ToolTip, c.tip);
    ASSERT_EQ(texts.Entries.size(), c.entries);
    // The initial index must point at the expected default entry.
    EXPECT_EQ(texts.Entries[static_cast<std::size_t>(initial[c.list])], c.initial);
    for (const auto& [index, text] : c.at) EXPECT_EQ(texts.Entries[index], text);
  }
}

TEST_F(PhoneCard, InitialOptionsGiveAVersionOneCodeForAMobileNumber) {
  const PhoneQrCode card = MakePhoneQrCode(encoder_, L"TEL:13812345678", InitialSelection());
  ASSERT_TRUE(card.ShowImage);
  EXPECT_TRUE(card.Warning.empty());
  ASSERT_EQ(card.Pictures.size(), 1u);
  EXPECT_EQ(card.SymbolNumbers, std::vector<std::wstring>{L"1"});

  const picturetest::Pixels pixels = picturetest::ReadPixels(card.Pictures[0].Get());
  // A version 1 symbol is 21 modules; drawn at one pixel per module with its margins, the bitmap
  // is 29 pixels square.
  ASSERT_EQ(pixels.Width, 29);
  ASSERT_EQ(pixels.Height, 29);
  for (int i = 0; i < 29; ++i) {
    // Rows and columns 0..3 before the symbol and 25..28 after it must be white.
    for (int edge : {0, 3, 25, 28}) {
      EXPECT_EQ(pixels.At(i, edge), WhitePixel) << "quiet zone at (" << i << ", " << edge << ")";
      EXPECT_EQ(pixels.At(edge, i), WhitePixel) << "quiet zone at (" << edge << ", " << i << ")";
    }
  }
  EXPECT_EQ(pixels.At(4, 4), BlackPixel) << "finder pattern corner";

  // The default selection maps to automatic version, level 2 and mask 0. The UTF-8 bytes of an
  // ASCII number are the same as its narrow string.
  const std::optional<QrMatrix> expected = encoder_.EncodeSymbol("TEL:13812345678", 0, 2, 0);
  ASSERT_TRUE(expected);
  EXPECT_EQ(picturetest::ReadSymbol(pixels, 2, 0).Cells, expected->Cells);
}

TEST_F(PhoneCard, NoNumberHidesTheImage) {
  for (const wchar_t* text : {L"", L"TEL:"}) {
    const PhoneQrCode card = MakePhoneQrCode(encoder_, text, InitialSelection());
    // A hidden card changes nothing else, so it carries no pictures and no warning.
    EXPECT_FALSE(card.ShowImage) << text;
    EXPECT_TRUE(card.Pictures.empty()) << text;
    EXPECT_TRUE(card.Warning.empty()) << text;
  }
}

// Whatever stops the encoding, the image stays visible and shows no code: never the
// code of a number shown earlier.
TEST_F(PhoneCard, ChoicesThatGiveNoCode) {
  struct Case {
    const char* name;
    OptionSelection selection;
    std::wstring text;
    std::wstring_view warning;
  };
  const Case cases[] = {
      {"automatic version and symbol count", With({{VersionList, 0}, {SymbolCountList, 0}}),
       L"TEL:13812345678", BadArgumentMessage},
      {"version 1-H too small for one symbol", With({{VersionList, 1}, {LevelList, 3}}),
       L"TEL:13812345678", FailedToCreateMessage},
      {"version 1-H needs more than 16 symbols",
       With({{VersionList, 1}, {LevelList, 3}, {SymbolCountList, 0}}),
       L"TEL:" + std::wstring(400, L'7'), FailedToCreateMessage},
      {"automatic version with two symbols cannot hold it", With({{SymbolCountList, 2}}),
       L"TEL:" + std::wstring(16000, L'7'), FailedToCreateMessage},
      {"a list without selection", With({{LevelList, -1}}), L"TEL:13812345678", {}},
      {"an index past the list", With({{VersionList, 41}}), L"TEL:13812345678", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PhoneQrCode card = MakePhoneQrCode(encoder_, c.text, c.selection);
    EXPECT_TRUE(card.ShowImage);
    EXPECT_EQ(card.Warning, c.warning);
    ASSERT_EQ(card.Pictures.size(), 1u);
    // The only picture is an empty pointer, so Image1 shows nothing.
    EXPECT_FALSE(card.Pictures[0]);
    EXPECT_EQ(card.SymbolNumbers, std::vector<std::wstring>{L"1"});
  }
}

// The symbol carries the bytes of the chosen encoding, at the chosen level and mask,
// and never in kanji mode: those bytes are not Shift JIS.
TEST_F(PhoneCard, SymbolCarriesTheChosenBytesLevelAndMask) {
  const std::vector<std::uint8_t> file = {0x00, 0xFF, 0x41};
  // Ten pairs that kanji mode would carry in fewer bits than byte mode.
  std::vector<std::uint8_t> kanjiRange;
  for (int i = 0; i < 10; ++i) kanjiRange.insert(kanjiRange.end(), {0x93, 0x5F});
  struct Case {
    const char* name;
    OptionSelection selection;
    std::vector<std::uint8_t> fileData;
    std::string expected;
    int level, mask;
  };
  const Case cases[] = {
      {"UTF-8", InitialSelection(), {}, "TEL:\xE7\x94\xB5\xE8\xAF\x9D", 2, 0},
      {"ANSI", With({{EncodingList, EncodingAnsi}}), {}, "TEL:\xB5\xE7\xBB\xB0", 2, 0},
      {"from file", With({{EncodingList, EncodingFromFile}}), file, std::string("\x00\xFF\x41", 3), 2, 0},
      {"from a file of kanji-range pairs", With({{EncodingList, EncodingFromFile}}), kanjiRange,
       std::string(kanjiRange.begin(), kanjiRange.end()), 2, 0},
      {"from an empty file", With({{EncodingList, EncodingFromFile}}), {}, "", 2, 0},
      {"level H, mask 3", With({{LevelList, 3}, {MaskList, 4}}), {}, "TEL:\xE7\x94\xB5\xE8\xAF\x9D",
       4, 3},
      {"level L, mask 7", With({{LevelList, 0}, {MaskList, 8}}), {}, "TEL:\xE7\x94\xB5\xE8\xAF\x9D",
       1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ANSI expectation holds fixed code page 936 bytes, so under any other code page the case
    // reports a failure and moves on instead of comparing.
    if (c.selection[EncodingList] == EncodingAnsi && ansi::CodePage() != 936) {
      ADD_FAILURE() << "the ANSI case needs code page 936, not " << ansi::CodePage();
      continue;
    }
    const PhoneQrCode card = MakePhoneQrCode(encoder_, L"TEL:电话", c.selection, c.fileData);
    ASSERT_EQ(card.Pictures.size(), 1u);
    ASSERT_TRUE(card.Pictures[0]);
    const std::vector<qrtest::Segment> segments = SegmentsOf(card.Pictures[0].Get(), c.level, c.mask);
    // The bytes of all segments, joined, must equal the expected bytes exactly.
    EXPECT_EQ(qrtest::Concatenate(segments), qrtest::Bytes(c.expected));
    // Indicator 8 is the QR kanji mode indicator.
    for (const qrtest::Segment& s : segments) EXPECT_NE(s.indicator, 8) << "kanji segment";

    const std::optional<QrMatrix> expected =
        encoder_.EncodeSymbol(qrtest::Bytes(c.expected), 0, c.level, c.mask);
    ASSERT_TRUE(expected);
    EXPECT_EQ(picturetest::ReadSymbol(picturetest::ReadPixels(card.Pictures[0].Get()), c.level,
                                      c.mask).Cells,
              expected->Cells);
  }
}

// "Auto" symbol count with a fixed version makes a Structured Append sequence of as
// many symbols as the text needs, even one; cmb2 lists their numbers.
TEST_F(PhoneCard, AutoCountWithFixedVersionMakesASequence) {
  struct Case {
    std::wstring text;
    std::size_t atLeast, atMost;
  };
  // The 15-character text fits one symbol; the 64-character text is expected to need two to four
  // version 1 symbols.
  const Case cases[] = {
      {L"TEL:13812345678", 1, 1},
      {L"TEL:" + std::wstring(60, L'5'), 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.text.size()) + " characters");
    const PhoneQrCode card =
        MakePhoneQrCode(encoder_, c.text, With({{VersionList, 1}, {SymbolCountList, 0}}));
    EXPECT_TRUE(card.Warning.empty());
    const std::size_t count = card.Pictures.size();
    ASSERT_GE(count, c.atLeast);
    ASSERT_LE(count, c.atMost);
    ASSERT_EQ(card.SymbolNumbers.size(), count);

    std::vector<std::uint8_t> joined;
    for (std::size_t k = 0; k < count; ++k) {
      EXPECT_EQ(card.SymbolNumbers[k], std::to_wstring(k + 1));
      ASSERT_TRUE(card.Pictures[k]);
      // Initial level and mask, so level 2 and mask 0.
      const std::vector<qrtest::Segment> segments = SegmentsOf(card.Pictures[k].Get(), 2, 0);
      ASSERT_FALSE(segments.empty());
      ASSERT_EQ(segments[0].indicator, 3) << "Structured Append header";
      // The parsed header value holds the symbol position in bits 12 and up and the last position
      // in bits 8..11.
      EXPECT_EQ(segments[0].count >> 12, static_cast<int>(k)) << "symbol position";
      EXPECT_EQ((segments[0].count >> 8) & 15, static_cast<int>(count - 1)) << "last position";
      // The segments after the header carry the data, joined across symbols in order.
      for (std::size_t s = 1; s < segments.size(); ++s)
        joined.insert(joined.end(), segments[s].bytes.begin(), segments[s].bytes.end());
    }
    // The joined data must equal the UTF-8 of the whole text, so no byte is lost or repeated where
    // the text is split.
    EXPECT_EQ(joined, qrtest::Bytes(win::ToUtf8(c.text)));
  }
}

TEST_F(PhoneCard, AutomaticVersionSplitsOverTheChosenCount) {
  // Count index 3 with automatic version goes through EncodeSequence rather than EncodeSymbol.
  const PhoneQrCode card =
      MakePhoneQrCode(encoder_, L"TEL:13812345678", With({{SymbolCountList, 3}}));
  // The number fits one symbol; the sequence is not padded out to three.
  ASSERT_EQ(card.Pictures.size(), 1u);
  const std::vector<qrtest::Segment> segments = SegmentsOf(card.Pictures[0].Get(), 2, 0);
  ASSERT_FALSE(segments.empty());
  // Even a sequence of one symbol begins with a Structured Append header.
  EXPECT_EQ(segments[0].indicator, 3);
}

}  // namespace
