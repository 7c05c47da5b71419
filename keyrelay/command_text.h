#pragma once
// What KeyRelay reads from its command line and what it lets the shell open.
#include <string_view>

namespace keyrelay {

// The text after the program's own name, taken whole: the name ends at its closing
// quote when it starts with one, else at the first space or tab; the blanks that
// separate it from the text are skipped. Quotes and blanks inside the text stay.
std::wstring_view CommandText(std::wstring_view commandLine);

// True for a web address the shell may open: "http://" or "https://" (scheme in any
// case) and no control characters or double quotes. Anything else handed to the shell
// could start a program, open a local file or another protocol's handler, and a quote
// would let the text break out of the quoted argument of the browser's command.
// Control characters are those of both ranges, U+0000..U+001F and U+007F..U+009F.
bool IsWebAddress(std::wstring_view text);

}  // namespace keyrelay
