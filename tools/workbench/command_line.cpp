/*
 * Turns the workbench's arguments into Options and a tree of steps. ParseCommandLine walks the
 * words once: --script splices a file's words in place, --repeat and --end nest steps, and the
 * three step sets decide how many words each step takes. Split and ParseNumber handle the argument
 * pieces. Like the rest of the parser, they throw std::invalid_argument with a message for the
 * user.
 */
#include "command_line.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "text_convert.h"

namespace workbench {
namespace {

// Each of these steps takes the next word as its argument, even a word that starts with "--".
const std::set<std::wstring> kStepsWithArgument = {
    L"--call", L"--move", L"--focus", L"--type", L"--key", L"--click", L"--dblclick",
    L"--mouseup", L"--select", L"--wait", L"--shot", L"--after", L"--hover", L"--press",
    L"--keydown", L"--keyup", L"--drag", L"--drag-form", L"--dblclick-form", L"--sample"};
const std::set<std::wstring> kStepsWithout = {L"--unload", L"--load", L"--idle", L"--dump", L"--leave", L"--counts"};
// Most times a --repeat block runs: a typo must not keep the host busy for days.
constexpr long kMostRepeats = 1'000'000;
// Steps whose argument may be left out: the next word is theirs unless it is a step.
const std::set<std::wstring> kStepsWithOptional = {L"--release"};

std::string Narrow(const std::wstring& text) { return win::ToUtf8(text); }

}  // namespace

// Empty pieces are kept and there is always at least one piece. "a,,b" gives "a", "", "b", and ""
// gives one empty piece, so "--size 5" fails the count check in ParseCommandLine.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos) return parts;
    start = at + 1;
  }
}

long ParseNumber(const std::wstring& text, const char* what) {
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  // A failed stol leaves used at 0, so one check covers non-numbers and trailing text such as
  // "12x" (used 2 of 3). The empty check is needed because a used of 0 equals an empty text's
  // size.
  if (text.empty() || used != text.size()) {
    throw std::invalid_argument(std::string(what) + " is not a number: \"" + Narrow(text) + "\"");
  }
  return value;
}

std::vector<std::wstring> ReadScript(const std::wstring& path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  if (!file) throw std::invalid_argument("cannot read the script " + Narrow(path));
  std::stringstream bytes;
  bytes << file.rdbuf();
  std::vector<std::wstring> args;
  // Each line becomes one or two words, split at the first space only: "--type hello world" gives
  // "--type" and "hello world". The trailing "\r" is dropped so CRLF files read the same.
  for (std::wstring line : Split(win::FromUtf8(bytes.str()), L'\n')) {
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    if (line.empty() || line[0] == L'#') continue;
    const size_t space = line.find(L' ');
    args.push_back(line.substr(0, space));
    if (space != std::wstring::npos) args.push_back(line.substr(space + 1));
  }
  return args;
}

Options ParseCommandLine(const std::vector<std::wstring>& commandLine) {
  Options options;
  // Steps go into the innermost open --repeat block, or into the options.
  std::vector<std::vector<Step>*> open{&options.steps};
  // This is a copy because --script inserts the file's words into it.
  std::vector<std::wstring> args = commandLine;
  bool scriptRead = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& arg = args[i];
    auto value = [&]() -> const std::wstring& {
      if (i + 1 >= args.size()) throw std::invalid_argument(Narrow(arg) + " needs a value");
      return args[++i];
    };
    if (arg == L"--progid") {
      options.progId = value();
    } else if (arg == L"--size") {
      const auto parts = Split(value(), L',');
      if (parts.size() != 2) throw std::invalid_argument("--size takes W,H");
      options.width = static_cast<int>(ParseNumber(parts[0], "--size width"));
      options.height = static_cast<int>(ParseNumber(parts[1], "--size height"));
      if (options.width <= 0 || options.height <= 0) throw std::invalid_argument("--size must be positive");
    } else if (arg == L"--account") {
      options.account = value();
      options.accountGiven = true;
    } else if (arg == L"--chat-window") {
      options.chatWindowTitle = value();
    } else if (arg == L"--timings") {
      options.timings = true;
    } else if (arg == L"--script") {
      // This also rejects a --script inside a script, so a script cannot pull itself in again.
      if (scriptRead) throw std::invalid_argument("only one --script can be given");
      scriptRead = true;
      const std::vector<std::wstring> script = ReadScript(value());
      // The words go in right after the path, so the script is parsed next, before any words that
      // followed --script on the command line.
      args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, script.begin(), script.end());
    } else if (arg == L"--repeat") {
      const long times = ParseNumber(value(), "--repeat");
      if (times < 0 || times > kMostRepeats) throw std::invalid_argument("--repeat takes 0 to 1000000");
      open.back()->push_back({arg, L"", times, {}});
      // Only the innermost vector is ever appended to, so the pointers held for enclosing bodies
      // stay valid while inner bodies grow.
      open.push_back(&open.back()->back().body);
    } else if (arg == L"--end") {
      if (open.size() < 2) throw std::invalid_argument("--end without --repeat");
      open.pop_back();
    } else if (kStepsWithArgument.count(arg)) {
      open.back()->push_back({arg, value(), 0, {}});
    } else if (kStepsWithOptional.count(arg)) {
      // "--release --idle" gives --release an empty argument and leaves --idle as a step of its
      // own, while "--release left" takes "left".
      const bool given = i + 1 < args.size() && args[i + 1].rfind(L"--", 0) != 0;
      open.back()->push_back({arg, given ? args[++i] : L"", 0, {}});
    } else if (kStepsWithout.count(arg)) {
      open.back()->push_back({arg, L"", 0, {}});
    } else {
      throw std::invalid_argument("unknown option " + Narrow(arg));
    }
  }
  // For example, "--repeat 3 --click x" with no --end leaves a body open here.
  if (open.size() > 1) throw std::invalid_argument("--repeat without --end");
  if (options.progId.empty()) throw std::invalid_argument("--progid PROGID is required");
  return options;
}

}  // namespace workbench
