#pragma once
// The workbench's command line: the plug-in to host, the host window's size and the
// steps to run after the plug-in is docked.
#include <string>
#include <vector>

namespace workbench {

struct Step {
  std::wstring action;  // "--call", "--focus", ... as written
  std::wstring argument;
  // --repeat N: the steps up to the matching --end, run N times.
  long repeat = 0;
  std::vector<Step> body;
};

struct Options {
  std::wstring progId;
  int width = 722;   // client size in 96-dpi pixels: the form's design size
  int height = 519;
  bool timings = false;  // report durations on stderr
  // LoadMod's account name and chat window (found by its title); a given account also
  // reports what LoadMod left in the name.
  bool accountGiven = false;
  std::wstring account;
  std::wstring chatWindowTitle;
  std::vector<Step> steps;
};

// Parses the arguments after the program name; throws std::invalid_argument with a
// message for the user on a bad command line. `--script FILE` reads more steps from a
// UTF-8 file, one a line: the step, then after one space its argument (spaces and all);
// empty lines and lines starting with # are skipped.
Options ParseCommandLine(const std::vector<std::wstring>& args);

// The arguments a script file stands for; throws std::invalid_argument when it cannot
// be read.
std::vector<std::wstring> ReadScript(const std::wstring& path);

// "W,H" or "NAME:A:B" style argument pieces.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator);

// A whole decimal number; throws std::invalid_argument naming `what` otherwise.
long ParseNumber(const std::wstring& text, const char* what);

}  // namespace workbench
