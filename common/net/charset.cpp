/*
 * Chooses how to decode answer bytes. IsUtf8 walks lead bytes and checks their continuation bytes,
 * and BytesToText decodes as UTF-8 when that walk succeeds, otherwise as GB2312.
 */
#include "charset.h"

#include "ansi_codepage.h"
#include "utf8.h"

namespace net {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool IsUtf8(std::string_view bytes) {
  const size_t n = bytes.size();
  // Too short for a byte-order mark, so an answer of exactly one two-byte sequence also counts as
  // not UTF-8.
  if (n <= 2) return false;
  if (bytes.substr(0, 3) == kByteOrderMark) return true;
  auto at = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  size_t ascii = 0;
  size_t i = 0;
  while (i < n) {
    const unsigned char b = at(i);
    if (b < 0x80) {
      ++ascii;
      ++i;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < n && IsContinuation(at(i + 1))) {
      i += 2;
    } else if ((b & 0xF0) == 0xE0 && i + 2 < n && IsContinuation(at(i + 1)) &&
               IsContinuation(at(i + 2))) {
      i += 3;
    } else if ((b & 0xF8) == 0xF0 && i + 3 < n && IsContinuation(at(i + 1)) &&
               IsContinuation(at(i + 2)) && IsContinuation(at(i + 3))) {
      i += 4;
    } else {
      return false;
    }
  }
  // All-ASCII input returns false: "hello" leaves ascii equal to n.
  return ascii != n;
}

std::u16string BytesToText(std::string_view bytes) {
  if (!IsUtf8(bytes)) return ansi::Gb2312ToUtf16(bytes);
  if (bytes.substr(0, 3) == kByteOrderMark) bytes.remove_prefix(3);
  return utf8::ToUtf16(bytes);
}

}  // namespace net
