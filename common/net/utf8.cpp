/*
 * Converts between UTF-16 and UTF-8 one code point at a time. NextCodePoint reads a code point
 * from UTF-16, EncodeCodePoint writes its UTF-8 bytes, and AppendUtf16 writes it back as one or
 * two units. FromUtf16 chains the first two. ToUtf16 decodes UTF-8 byte by byte, putting
 * kReplacement wherever a sequence is bad. NextCodePoint expects i < text.size().
 */
#include "utf8.h"

namespace utf8 {

char32_t NextCodePoint(std::u16string_view text, size_t& i) {
  const char16_t c = text[i++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  // Only a high surrogate (D800–DBFF) followed by a low one forms a pair. For D83D DE00: (0x3D <<
  // 10) + 0x200 + 0x10000 = 0x1F600.
  if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    const char16_t low = text[i++];
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
  }
  // A lone or reversed surrogate consumes one unit only, so the unit after it is read on its own.
  return kReplacement;
}

size_t EncodeCodePoint(char32_t cp, char out[4]) {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    // For example, 0xE9 gives C0 | 3 = C3 and 80 | 0x29 = A9.
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // For 0x1F600: after the subtraction it is 0xF600, the top ten bits 0x3D give D83D, and the
    // low ten bits 0x200 give DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

std::u16string ToUtf16(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t length;
    char32_t cp;
    char32_t min;
    // The lead byte fixes the sequence length and its payload bits. `min` is the smallest code
    // point that needs that length, so overlong forms such as C0 80 are rejected later.
    if ((b & 0xE0) == 0xC0) {
      length = 2, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      length = 3, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      length = 4, cp = b & 0x07, min = 0x10000;
    } else {
      // Continuation bytes (80–BF) and F8–FF cannot start a sequence; each one is replaced on its
      // own.
      out.push_back(static_cast<char16_t>(kReplacement));
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < length && i + k < n; ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) break;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (k < length) {
      // Truncated: replace what was read and resume at the byte that broke it.
      out.push_back(static_cast<char16_t>(kReplacement));
      // For example, E4 B8 41 stops at k = 2, gives one U+FFFD and resumes at 41, which then
      // decodes as "A".
      i += k;
      continue;
    }
    i += length;
    // This also rejects UTF-8-encoded surrogates such as ED A0 80, and values above 0x10FFFF
    // coming from leads F4 90 or F5–F7.
    const bool valid = cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    AppendUtf16(out, valid ? cp : kReplacement);
  }
  return out;
}

std::string FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  size_t i = 0;
  while (i < text.size()) {
    char bytes[4];
    const size_t count = EncodeCodePoint(NextCodePoint(text, i), bytes);
    out.append(bytes, count);
  }
  return out;
}

}  // namespace utf8
