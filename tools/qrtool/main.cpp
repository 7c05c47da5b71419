// qrtool: encodes text or a file's bytes as QR Code images.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "qrtool_command.h"

#ifdef _WIN32
// clang-format off: shellapi.h needs windows.h first.
#include <windows.h>
#include <shellapi.h>
// clang-format on
#include <fcntl.h>
#include <io.h>

#include <memory>

namespace {

std::string ToUtf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return {};
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(length) - 1);
  return utf8;
}

struct LocalFreeDeleter {
  void operator()(wchar_t** p) const { LocalFree(p); }
};

// The arguments as UTF-8, taken from the wide command line so that text outside the
// ANSI code page survives.
std::vector<std::string> Arguments() {
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> args;
  for (int i = 1; argv && i < count; ++i) args.push_back(ToUtf8(argv.get()[i]));
  return args;
}

}  // namespace

int main() {
  // Input and images are bytes; text output is UTF-8, so a console is told to show it
  // as such.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_CHAR) SetConsoleOutputCP(CP_UTF8);
  return qrtool::RunQrTool(Arguments(), std::cin, std::cout, std::cerr);
}

#else

int main(int argc, char** argv) {
  return qrtool::RunQrTool(std::vector<std::string>(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}

#endif
