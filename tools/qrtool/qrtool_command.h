#pragma once
// The qrtool command: argument parsing and the run from arguments to written images,
// kept apart from main() so tests can drive it on every platform.

#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "symbol_image.h"

namespace qrtool {

enum ExitCode { kExitOk = 0, kExitDoesNotFit = 1, kExitBadArguments = 2, kExitIoError = 3 };

struct Options {
  int version = 0;            // 0 automatic
  int level = 2;              // 1 L, 2 M, 3 Q, 4 H
  int mask = -1;              // -1 automatic: the lowest penalty score
  std::optional<int> count;   // set: Structured Append, 0 = as few as the version allows
  int scale = 4;
  std::optional<ImageFormat> format;  // unset: from the output's extension, else PNG
  std::string output;         // UTF-8 path; empty or "-": standard output
  std::optional<std::string> text;
  std::optional<std::string> inputFile;  // "-": standard input
  bool shiftJis = false;
  bool help = false;
};

struct ParsedArguments {
  std::optional<Options> options;
  std::string error;  // set when options is not
};

// args: the arguments after the program name, as UTF-8.
ParsedArguments ParseArguments(const std::vector<std::string>& args);

std::string UsageText();

// The file a symbol of a sequence goes to: "-k" before the extension of output.
std::string SequenceFileName(const std::string& output, int number);

// Runs qrtool; "-i -" reads in, images go to files or to out, messages to err.
// Returns the exit code.
int RunQrTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace qrtool
