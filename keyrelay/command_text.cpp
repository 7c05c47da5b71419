/*
 * Splits the program's name off a command line and judges whether the rest is an http or https
 * address the shell may open, folding only ASCII letters when matching the scheme.
 */
#include "command_text.h"

#include <algorithm>

namespace keyrelay {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// `prefix` is lower-case ASCII; only ASCII letters of `text` are folded.
bool StartsWithNoCase(std::wstring_view text, std::wstring_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](wchar_t p, wchar_t t) {
           // Only the text side is folded: "HTTPS" lowers to "https" and matches, while a
           // non-ASCII character is compared as it stands.
           return p == (t >= L'A' && t <= L'Z' ? t - L'A' + L'a' : t);
         });
}

}  // namespace

std::wstring_view CommandText(std::wstring_view commandLine) {
  size_t pos = 0;
  if (!commandLine.empty() && commandLine.front() == L'"') {
    size_t close = commandLine.find(L'"', 1);
    // With no closing quote the whole line counts as the name, so a line of just "KeyRelay.exe
    // with a leading quote leaves no text.
    pos = close == std::wstring_view::npos ? commandLine.size() : close + 1;
  } else {
    while (pos < commandLine.size() && !IsBlank(commandLine[pos])) ++pos;
  }
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) ++pos;
  return commandLine.substr(pos);
}

bool IsWebAddress(std::wstring_view text) {
  if (!StartsWithNoCase(text, L"http://") && !StartsWithNoCase(text, L"https://")) return false;
  return std::none_of(text.begin(), text.end(), [](wchar_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == L'"';
  });
}

}  // namespace keyrelay
