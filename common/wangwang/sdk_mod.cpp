/*
 * Keeps the one module state, made on first use, and converts ANSI window text to UTF-16.
 */
#include "sdk_mod.h"

#include "ansi_codepage.h"

namespace wangwang {

SdkModState& SdkMod() {
  static SdkModState state;
  return state;
}

std::u16string AnsiText(const char* bytes, int length) {
  int end = 0;
  while (end < length && bytes[end] != '\0') ++end;
  int whole = 0;
  for (int i = 0; i < end;) {
    const int step = IsDBCSLeadByte(static_cast<BYTE>(bytes[i])) ? 2 : 1;
    // For example, with end 3 and a lead byte at index 2, a step of 2 overruns, so whole stays 2.
    if (i + step > end) break;
    i += step;
    whole = i;
  }
  return ansi::ToUtf16(std::string_view(bytes, static_cast<size_t>(whole)));
}

}  // namespace wangwang
