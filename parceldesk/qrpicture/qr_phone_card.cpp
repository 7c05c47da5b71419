/*
 * Turns a TEL: text and the option lists' selected indices into what the QR phone card shows.
 * MakePhoneQrCode first checks the text and the selections. It then converts the text to bytes in
 * the chosen encoding and maps the indices to version, level, mask and symbol count. It encodes
 * one symbol or a Structured Append sequence with clsQRCode and draws each matrix into a picture.
 * Every failure after the text check returns NoCode, a single empty picture, so the form's image
 * is cleared.
 */
#include "qr_phone_card.h"

#include <optional>

#include "ansi_codepage.h"
#include "qr_picture.h"
#include "text_convert.h"

namespace qrcard {

namespace {

bool IsSelected(const OptionSelection& selection, OptionList list) {
  const long index = selection[list];
  // An index of -1, or one past the list's entries, is rejected here before any index is used as a
  // number.
  return index >= 0 && static_cast<std::size_t>(index) < OptionLists()[list].Entries.size();
}

std::vector<std::uint8_t> TextBytes(std::wstring_view text, long encoding,
                                    std::span<const std::uint8_t> fileData) {
  std::string bytes;
  switch (encoding) {
    case EncodingUtf8:
      bytes = win::ToUtf8(text);
      break;
    case EncodingFromFile:
      // The text is ignored, and the file's bytes are encoded as they are, even when there are
      // none.
      return {fileData.begin(), fileData.end()};
    // Any encoding other than UTF-8 or From file uses the ANSI code page; IsSelected already
    // limits the index to 0..2.
    default:
      bytes = ansi::FromUtf16(win::U16(text));
      break;
  }
  return {bytes.begin(), bytes.end()};
}

// A card that shows no code, only the warning (if any).
PhoneQrCode NoCode(std::wstring_view warning) {
  PhoneQrCode card;
  card.ShowImage = true;
  card.Warning = warning;
  card.Pictures.emplace_back();
  card.SymbolNumbers.push_back(L"1");
  return card;
}

}  // namespace

OptionSelection InitialSelection() {
  OptionSelection selection{};
  for (int list = 0; list < OptionListCount; ++list)
    selection[static_cast<std::size_t>(list)] = OptionLists()[static_cast<std::size_t>(list)].InitialIndex;
  return selection;
}

PhoneQrCode MakePhoneQrCode(clsQRCode& encoder, std::wstring_view text,
                            const OptionSelection& selection,
                            std::span<const std::uint8_t> fileData) {
  // An empty text or a bare TEL: gives the default card: ShowImage false and no pictures.
  if (text.empty() || text == L"TEL:") return {};
  for (int list = 0; list < OptionListCount; ++list)
    if (!IsSelected(selection, static_cast<OptionList>(list))) return NoCode({});

  const int version = static_cast<int>(selection[VersionList]);
  const int count = static_cast<int>(selection[SymbolCountList]);
  // Leaving both the version and the count automatic is refused before any encoding.
  if (version == 0 && count == 0) return NoCode(BadArgumentMessage);

  const std::vector<std::uint8_t> bytes = TextBytes(text, selection[EncodingList], fileData);
  // Index 0..3 becomes level 1..4, so the initial M (index 1) is level 2.
  const int level = static_cast<int>(selection[LevelList]) + 1;
  // "Automatic" is index 0 and becomes mask -1, which the encoder reads as mask 0.
  const int mask = static_cast<int>(selection[MaskList]) - 1;

  std::vector<QrMatrix> symbols;
  // Count 0 lets EncodeSequence use as many symbols as it needs; any other count above 1 is passed
  // on as it is.
  if (count == 1) {
    if (std::optional<QrMatrix> symbol = encoder.EncodeSymbol(bytes, version, level, mask))
      symbols.push_back(std::move(*symbol));
  } else if (encoder.EncodeSequence(bytes, symbols, version, level, mask, count) == 0) {
    symbols.clear();
  }
  if (symbols.empty()) return NoCode(FailedToCreateMessage);

  PhoneQrCode card;
  card.ShowImage = true;
  for (const QrMatrix& symbol : symbols) {
    win::ComPtr<IPicture> picture = mdlFakeBarCode::MatrixToPicture(symbol);
    // One picture that cannot be drawn discards the whole sequence rather than showing part of it.
    if (!picture) return NoCode(FailedToCreateMessage);
    card.Pictures.push_back(std::move(picture));
    // Symbol numbers run from 1 in the order of the pictures.
    card.SymbolNumbers.push_back(std::to_wstring(card.Pictures.size()));
  }
  return card;
}

}  // namespace qrcard
