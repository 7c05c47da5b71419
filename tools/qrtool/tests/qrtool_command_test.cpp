/*
 * Drives the command-line tool end to end through RunQrTool, with string streams for standard
 * input, output and error, and checks argument parsing, exit codes, the one-line error messages
 * and the bytes each format writes. RunTool captures one run; TempDir gives a test its own
 * directory under the system temporary path and removes it afterwards, and ReadAll reads a written
 * file back as raw bytes. Files are written during RunTool, so they are read only after it
 * returns.
 */
#include "qrtool_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
  int code;
  std::string out, err;
};

// input feeds the tool's standard input, which the tests below read with "-i -".
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = qrtool::RunQrTool(args, in, out, err);
  return {code, out.str(), err.str()};
}

// A fresh directory for files a test writes, removed afterwards. The random part keeps
// test programs run at the same time (other build trees, other suites) apart.
class TempDir {
public:
  // counter_ keeps directories made in one process apart even if random_device repeats, and
  // remove_all clears anything left at the same name first.
  TempDir()
      : path_(std::filesystem::temp_directory_path() /
              ("qrtool-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(counter_++))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // Not copyable, so one object alone removes its directory.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
  // Shared by every TempDir in the process and raised once per construction.
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

std::string ReadAll(const std::string& name) {
  // Binary mode keeps CR, LF and 0x1A bytes of PNG and PBM files unchanged.
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(QrToolArguments, Accepted) {
  // Every option at once: "-l q" becomes level 3, "-n auto" a count of 0, and -k sets shiftJis.
  const auto parsed = qrtool::ParseArguments(
      {"-v", "7", "-l", "q", "-m", "5", "-n", "auto", "-s", "2", "-t", "svg", "-o", "x.svg", "-k", "DATA"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const qrtool::Options& o = *parsed.options;
  EXPECT_EQ(o.version, 7);
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.mask, 5);
  EXPECT_EQ(o.count, 0);
  EXPECT_EQ(o.scale, 2);
  EXPECT_EQ(o.format, qrtool::ImageFormat::Svg);
  EXPECT_EQ(o.output, "x.svg");
  EXPECT_TRUE(o.shiftJis);
  EXPECT_EQ(o.text, "DATA");

  // Defaults: version 0 and mask -1 for automatic choice, level 2 (named M in the fit errors
  // below), no count and 4 pixels per module.
  const auto defaults = qrtool::ParseArguments({"TEL:1"});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->version, 0);
  EXPECT_EQ(defaults.options->level, 2);
  EXPECT_EQ(defaults.options->mask, -1);
  EXPECT_FALSE(defaults.options->count);
  EXPECT_EQ(defaults.options->scale, 4);

  // "--" ends the options, so a text starting with a dash is taken as the text.
  const auto dashed = qrtool::ParseArguments({"--", "-5"});
  ASSERT_TRUE(dashed.options);
  EXPECT_EQ(dashed.options->text, "-5");
}

TEST(QrToolArguments, RejectedWithExitCodeTwo) {
  // Each case fails parsing: no text, a version outside 0 to 40 or not a whole number, a level
  // other than one letter of the set, mask 8, a count of 0 or 17, scale 0 or 65, an unknown type,
  // an unknown option, two texts, -i together with a text, and -o without a value.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"-v", "41", "x"},
      {"-v", "-1", "x"},
      {"-v", "7a", "x"},
      {"-l", "X", "x"},
      {"-l", "MM", "x"},
      {"-m", "8", "x"},
      {"-n", "17", "x"},
      {"-n", "0", "x"},
      {"-s", "0", "x"},
      {"-s", "65", "x"},
      {"-t", "gif", "x"},
      {"-q", "x"},
      {"x", "y"},
      {"-i", "file", "x"},
      {"-o"},
      {"-n", "3", "x"},  // several PNGs cannot share standard output
      {"-n", "3", "-o", "-", "x"},
      {"-n", "auto", "-o", "x.png", "x"},  // neither the version nor the count given
  };
  for (const auto& args : cases) {
    const ToolRun run = RunTool(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    EXPECT_EQ(run.code, qrtool::kExitBadArguments) << joined;
    // rfind at position 0 checks that the message starts with the tool's name.
    EXPECT_EQ(run.err.rfind("qrtool: ", 0), 0u) << joined;
  }
}

TEST(QrToolRun, DataThatDoesNotFitExitsWithOne) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  };
  // 2954 bytes fit no version at level M or L; with -v 1 and "-n auto" the tool tries at most 16
  // symbols.
  const Case cases[] = {
      {{"-v", "1", "-l", "H", "-t", "txt", "TEL:13812345678"}, "do not fit version 1 at level H"},
      {{"-t", "txt", std::string(2954, 'a')}, "do not fit any version at level M"},
      {{"-l", "L", "-t", "txt", std::string(2954, 'a')}, "do not fit any version at level L"},
      {{"-n", "2", "-t", "txt", std::string(5000, 'a')}, "in at most 2 symbols"},
      {{"-v", "1", "-n", "auto", "-t", "txt", std::string(1000, 'a')}, "in at most 16 symbols"},
  };
  for (const Case& c : cases) {
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.code, qrtool::kExitDoesNotFit) << c.reason;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    // The first newline must be the last character, so the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_TRUE(run.out.empty());
  }
}

TEST(QrToolRun, TextOutputHasQuietZoneAndFinders) {
  const ToolRun run = RunTool({"-t", "txt", "TEL:13812345678"});
  ASSERT_EQ(run.code, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream in(run.out);
  // 29 module rows at two per line give 15 lines, the last holding only one row.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Version 1: 21 modules plus 4 on each side, two module rows per line.
  ASSERT_EQ(lines.size(), 15u);
  // Module rows 0 to 3 are quiet zone, so the first two lines are 29 spaces.
  EXPECT_EQ(lines[0], std::string(29, ' '));
  EXPECT_EQ(lines[1], std::string(29, ' '));
  // Module rows 4 and 5: the finders' top edges and their sides.
  EXPECT_EQ(lines[2].substr(0, 4 + 3 * 7), "    █▀▀▀▀▀█");
}

TEST(QrToolRun, WritesEachFormat) {
  const TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::string> extra;
    std::string prefix;
  };
  // The format follows the extension unless -t is given, as b.out shows; HELLO gives a version 1
  // symbol, so at the default scale the side is (21 + 8) × 4 = 116 pixels, and text output starts
  // with quiet-zone spaces.
  const Case cases[] = {{"a.png", {}, "\x89PNG\r\n\x1A\n"},
                        {"a.pbm", {}, "P4\n116 116\n"},
                        {"b.out", {"-t", "pbm"}, "P4\n116 116\n"},
                        {"a.svg", {}, "<?xml"},
                        {"a.txt", {}, "    "}};
  for (const Case& c : cases) {
    std::vector<std::string> args = {"-o", dir.File(c.name), "HELLO"};
    // Extra options go in front of -o and the text.
    args.insert(args.begin(), c.extra.begin(), c.extra.end());
    const ToolRun run = RunTool(args);
    ASSERT_EQ(run.code, 0) << c.name << ": " << run.err;
    EXPECT_EQ(ReadAll(dir.File(c.name)).substr(0, c.prefix.size()), c.prefix) << c.name;
  }
  // PBM at two pixels per module: (21 + 8) x 2 pixels, 8 bytes a row.
  ASSERT_EQ(RunTool({"-s", "2", "-o", dir.File("s.pbm"), "HELLO"}).code, 0);
  // 58 bits per row round up to 8 bytes, so the file is the 9-byte header plus 58 × 8 = 464 bytes.
  EXPECT_EQ(ReadAll(dir.File("s.pbm")).size(), std::string("P4\n58 58\n").size() + 58u * 8u);
}

TEST(QrToolRun, SequenceFilesAreNumberedBeforeTheExtension) {
  // The number goes before the last extension, or at the end when there is none; with several dots
  // only the last one counts.
  EXPECT_EQ(qrtool::SequenceFileName("tel.png", 1), "tel-1.png");
  EXPECT_EQ(qrtool::SequenceFileName("out", 12), "out-12");
  EXPECT_EQ(std::filesystem::path(qrtool::SequenceFileName("dir/x.y.svg", 3)).filename().string(), "x.y-3.svg");

  const TempDir dir;
  // 30 bytes at version 1 with "-n auto" need three symbols, numbered from 1, and the unnumbered
  // name itself is not written.
  const ToolRun run = RunTool({"-v", "1", "-n", "auto", "-o", dir.File("seq.png"), std::string(30, 'a')});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("seq-1.png")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("seq-3.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("seq-4.png")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("seq.png")));
}

TEST(QrToolRun, InputFile) {
  const TempDir dir;
  {
    // A NUL and bytes above 0x7F: input is taken as raw bytes.
    std::ofstream(dir.File("in.bin"), std::ios::binary) << std::string("\0\xFF\x93\x5F", 4);
  }
  EXPECT_EQ(RunTool({"-t", "txt", "-i", dir.File("in.bin")}).code, 0);
  // A missing input file gives the I/O exit code rather than a fit error.
  EXPECT_EQ(RunTool({"-t", "txt", "-i", dir.File("missing.bin")}).code, qrtool::kExitIoError);
  {
    std::ofstream(dir.File("big.bin"), std::ios::binary) << std::string(200000, '1');
  }
  const ToolRun big = RunTool({"-t", "txt", "-i", dir.File("big.bin")});
  // 200000 bytes fit no symbol, so the run ends with the fit error.
  EXPECT_EQ(big.code, qrtool::kExitDoesNotFit);
  EXPECT_EQ(RunTool({"-o", dir.File("no-such-dir/x.png"), "x"}).code, qrtool::kExitIoError);
}

// "-i -" takes the bytes of standard input as they are (line ends, NUL, 0x1A), "-o -"
// writes the one image to standard output; both give what a file would.
TEST(QrToolRun, StandardInputAndOutput) {
  const TempDir dir;
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL, which a plain literal would end at.
  const std::string bytes = "TEL:138\r\n\0\x1A\xFF end\n"s;
  {
    std::ofstream(dir.File("in.bin"), std::ios::binary) << bytes;
  }
  const ToolRun fromFile = RunTool({"-o", dir.File("file.png"), "-i", dir.File("in.bin")});
  ASSERT_EQ(fromFile.code, 0) << fromFile.err;
  const ToolRun piped = RunTool({"-i", "-", "-o", "-"}, bytes);
  ASSERT_EQ(piped.code, 0) << piped.err;
  // Standard output gets byte for byte what the file gets, with no line ends translated.
  EXPECT_EQ(piped.out, ReadAll(dir.File("file.png")));
  EXPECT_EQ(piped.out.substr(0, 8), "\x89PNG\r\n\x1A\n");

  const ToolRun text = RunTool({"-t", "txt", "-i", "-"}, "HELLO");
  EXPECT_EQ(text.code, 0);
  // Text from standard input draws the same symbol as the same text given as an argument.
  EXPECT_EQ(text.out, RunTool({"-t", "txt", "HELLO"}).out);

  const ToolRun tooLong = RunTool({"-t", "txt", "-i", "-"}, std::string(200000, '1'));
  EXPECT_EQ(tooLong.code, qrtool::kExitDoesNotFit);
  EXPECT_NE(tooLong.err.find("standard input is longer"), std::string::npos) << tooLong.err;
}

// Without -m the mask is the best-scoring one (2 for this text at level M), not 0.
TEST(QrToolRun, MaskChosenByPenaltyUnlessGiven) {
  const std::string automatic = RunTool({"-t", "txt", "HELLO"}).out;
  // "-m auto" is the same as leaving -m out.
  EXPECT_EQ(RunTool({"-t", "txt", "-m", "auto", "HELLO"}).out, automatic);
  EXPECT_EQ(RunTool({"-t", "txt", "-m", "2", "HELLO"}).out, automatic);
  // Mask 0 gives a different symbol, so the automatic choice is not simply the first mask.
  EXPECT_NE(RunTool({"-t", "txt", "-m", "0", "HELLO"}).out, automatic);
}

}  // namespace
