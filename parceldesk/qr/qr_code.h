#pragma once
// QR Code model 2 encoder: versions 1 to 40, levels L, M, Q and H, single symbols and
// Structured Append sequences of up to 16 symbols. The input is split into numeric,
// alphanumeric, byte and kanji segments by a shortest-bit-stream search; the mask is
// the caller's choice unless the encoder is told to pick the best-scoring one.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "finite_field.h"
#include "qr_matrix.h"
#include "reed_solomon.h"

class clsQRCode {
public:
  static constexpr int MaxVersion = 40;
  static constexpr int MaxSequenceLength = 16;
  // One bit per byte; enough for the largest symbol (3706 codewords).
  static constexpr int BitStreamLength = 32768;
  // No symbol holds more than 7089 input bytes (all digits, version 40-L).
  static constexpr int MaxSymbolBytes = 7089;
  static constexpr int ImpossibleCost = 0x70000000;

  struct SegmentResult {
    int BytesConsumed = 0;
    int BitsWritten = 0;  // including the 4-bit terminator, even when it was cut short
  };

  clsQRCode();

  // Kanji mode carries Shift JIS characters. Only when the caller knows the bytes are
  // Shift JIS text may double-byte pairs in the kanji ranges use it; UTF-8 or GBK bytes
  // would be shown by a reader as unrelated Japanese characters. Off by default.
  bool ShiftJisKanji() const { return shiftJisKanji_; }
  void SetShiftJisKanji(bool enabled) { shiftJisKanji_ = enabled; }

  // When on, a mask outside 0..7 asks for the mask whose symbol has the lowest penalty
  // score (the choice readers are served best by) instead of mask 0; a mask 0..7 is
  // still used as given. Off by default.
  bool ChoosesMaskByPenalty() const { return chooseMaskByPenalty_; }
  void SetChooseMaskByPenalty(bool enabled) { chooseMaskByPenalty_ = enabled; }

  // One symbol. version: 1..40 fixed, anything else automatic (smallest that fits);
  // level 1..4 (L, M, Q, H), anything else M; mask 0..7, anything else 0 (or the
  // best-scoring mask, see SetChooseMaskByPenalty). Nothing when the data do not fit.
  std::optional<QrMatrix> EncodeSymbol(std::span<const std::uint8_t> data, int version, int level,
                                       int mask);
  std::optional<QrMatrix> EncodeSymbol(std::string_view text, int version, int level, int mask);

  // A Structured Append sequence; symbols is replaced by the result. With an automatic
  // version, count (1..16) is the number of symbols aimed for and the smallest version
  // that holds the data in at most that many is chosen; with a fixed version as many
  // symbols as needed, up to 16, are made and count is not used. Returns the number of
  // symbols, 0 when the data do not fit or an automatic version has a count outside
  // 1..16.
  int EncodeSequence(std::span<const std::uint8_t> data, std::vector<QrMatrix>& symbols,
                     int version, int level, int mask, int count);

  // Segments data[start, start + length) into the bit stream (one bit per byte) from
  // bitOffset, with the character-count widths of version's class, and appends the
  // terminator. capacity > 0 limits the bits: input that does not fit is left out.
  // A dry run only measures. Throws std::out_of_range when start/length leave data and
  // std::length_error when the stream cannot hold what a real run would write.
  SegmentResult EncodeSegments(std::span<std::uint8_t> bitStream,
                               std::span<const std::uint8_t> data, int length, int version,
                               bool dryRun, int start, int capacity, int bitOffset) const;

  // Builds the symbol from a bit stream ending with its terminator. Nothing when the
  // bits do not fit the version's data capacity (the terminator may be cut).
  std::optional<QrMatrix> BuildSymbol(std::span<const std::uint8_t> bitStream, int bitCount,
                                      int version, int level, int mask);

  // The data codewords (padded) and check codewords in transmission order.
  std::vector<std::uint8_t> CodewordSequence(std::span<const std::uint8_t> bitStream,
                                             int bitCount, int version, int level);

  static int SymbolSize(int version);
  static int DataModuleCount(int version);
  static int CodewordCount(int version);
  static int DataCodewordCount(int version, int level);
  static int DataBitCount(int version, int level) { return 8 * DataCodewordCount(version, level); }
  static int BlockCount(int version, int level);
  static int EcPerBlock(int version, int level);
  static int AlignmentStep(int version);
  static int AlignmentCountPerSide(int version);
  static int AlignmentPatternCount(int version);
  static int BchRemainder(int value, int generator, int top, int shifts);
  // Inverts the cells of a size x size data matrix selected by the mask pattern and
  // returns the mask applied (0 for a value outside 0..7).
  static int ApplyMask(std::span<std::uint8_t> dataMatrix, int size, int mask);
  // Fills a (size + 3)-square function matrix: 0 free, 1 dark, 2 light (reserved).
  static void DrawFunctionPatterns(std::span<std::uint8_t> functionMatrix, int version);
  static int AlphanumericValue(std::uint8_t b);
  static int CharacterClass(std::uint8_t b);
  static bool IsKanjiPair(std::uint8_t lead, std::uint8_t trail);
  static int KanjiValue(std::uint8_t lead, std::uint8_t trail);

private:
  clsReedSolomon& Coder();
  std::optional<std::vector<int>> SplitSequence(std::span<const std::uint8_t> data, int version,
                                                int level, int maxSymbols) const;

  std::shared_ptr<clsFiniteField> field_;
  std::unique_ptr<clsReedSolomon> coder_;
  bool shiftJisKanji_ = false;
  bool chooseMaskByPenalty_ = false;
};
