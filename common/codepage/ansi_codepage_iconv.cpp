// Native build: the target systems' ANSI code page through iconv's CP936 tables.
#include "ansi_codepage.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace ansi {
namespace {

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

Converter Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
  }
  return Converter(cd);
}

// Converts one run of input; returns false when iconv stops on an invalid or
// unconvertible sequence. `in`/`left` then point at it. The output room is sized for
// the whole rest of the input at once: every call into iconv has a noticeable fixed
// cost, so converting in small pieces would dominate the time.
bool ConvertRun(void* cd, char*& in, size_t& left, std::string& out) {
  while (left > 0) {
    const size_t start = out.size();
    const size_t room = 2 * left + 16;
    out.resize(start + room);
    char* dst = out.data() + start;
    size_t free = room;
    const size_t rc = iconv(static_cast<iconv_t>(cd), &in, &left, &dst, &free);
    out.resize(start + (room - free));
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
  }
  return true;
}

}  // namespace

std::string FromUtf16(std::u16string_view text) {
  Converter cd = Open("CP936", "UTF-16LE");
  std::string out;
  out.reserve(text.size() * 2);
  std::string raw(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  char* in = raw.data();
  size_t left = raw.size();
  while (!ConvertRun(cd.get(), in, left, out)) {
    // Skip the code unit the code page lacks. Like the platform's own conversion, each
    // half of a surrogate pair counts on its own, so byte lengths agree in both builds.
    const size_t skip = 2;
    out.push_back('?');
    in += skip;
    left -= skip;
    iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
  }
  return out;
}

std::u16string ToUtf16(std::string_view bytes) {
  Converter cd = Open("UTF-16LE", "CP936");
  std::string raw(bytes);
  std::string out;
  char* in = raw.data();
  size_t left = raw.size();
  while (!ConvertRun(cd.get(), in, left, out)) {
    // An invalid or incomplete sequence: one replacement character per lead byte.
    out.append("\xFD\xFF", 2);
    in += 1;
    left -= 1;
    iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
  }
  std::u16string result(out.size() / 2, u'\0');
  for (size_t i = 0; i < result.size(); ++i) {
    result[i] = static_cast<char16_t>(static_cast<unsigned char>(out[2 * i]) |
                                      (static_cast<unsigned char>(out[2 * i + 1]) << 8));
  }
  return result;
}

bool IsDoubleByte(char16_t c) {
  return FromUtf16(std::u16string_view(&c, 1)).size() == 2;
}

unsigned CodePage() { return kGbkCodePage; }

std::u16string Gb2312ToUtf16(std::string_view bytes) { return ToUtf16(bytes); }

}  // namespace ansi
