// The workbench's command line: repeat blocks and step scripts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

using workbench::Options;
using workbench::ParseCommandLine;
using workbench::Step;

// Prepends the required --progid X.Y, so each test lists only its steps.
Options Parse(std::vector<std::wstring> steps) {
  steps.insert(steps.begin(), {L"--progid", L"X.Y"});
  return ParseCommandLine(steps);
}

// Writes the bytes unchanged (binary mode keeps \r\n) to a new temporary file and returns its
// path. The caller deletes the file.
std::wstring ScriptFile(const std::string& bytes) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  GetTempFileNameW(folder, L"wbs", 0, path);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Expected top level: --dump, the outer block, then --unload. The outer body holds --idle, the
// inner block of 2 and --counts. The inner body is the single --type step, whose argument keeps
// its space.
TEST(CommandLine, RepeatBlocksNest) {
  const Options options = Parse({L"--dump", L"--repeat", L"3", L"--idle", L"--repeat", L"2", L"--type",
                                 L"a b", L"--end", L"--counts", L"--end", L"--unload"});
  ASSERT_EQ(options.steps.size(), 3u);
  const Step& outer = options.steps[1];
  EXPECT_EQ(outer.action, L"--repeat");
  EXPECT_EQ(outer.repeat, 3);
  ASSERT_EQ(outer.body.size(), 3u);
  EXPECT_EQ(outer.body[0].action, L"--idle");
  EXPECT_EQ(outer.body[1].repeat, 2);
  ASSERT_EQ(outer.body[1].body.size(), 1u);
  EXPECT_EQ(outer.body[1].body[0].argument, L"a b");
  EXPECT_EQ(outer.body[2].action, L"--counts");
  EXPECT_EQ(options.steps[2].action, L"--unload");
}

// In order: --end with no block, a block never ended, an extra --end, a negative count, 1000001
// and a count that is not a number.
TEST(CommandLine, BadRepeatBlocksAreRefused) {
  const std::vector<std::vector<std::wstring>> cases = {
      {L"--end"},
      {L"--repeat", L"2", L"--idle"},
      {L"--repeat", L"2", L"--idle", L"--end", L"--end"},
      {L"--repeat", L"-1", L"--end"},
      {L"--repeat", L"1000001", L"--end"},
      {L"--repeat", L"x", L"--end"},
  };
  for (const auto& steps : cases) {
    // The case's size is printed with a failure to tell the cases apart.
    EXPECT_THROW(Parse(steps), std::invalid_argument) << steps.size();
  }
}

// Comment and blank lines give no step, and lines end at \r\n or \n. The argument is everything
// after the first space, with multibyte UTF-8 text converted to wide and a double space kept.
TEST(CommandLine, ScriptLinesAreStepsWithTheirArgumentAsIs) {
  const std::wstring path = ScriptFile(
      "# a comment\r\n"
      "--repeat 2\r\n"
      "\r\n"
      "--call \xe4\xb8\x8a\xe6\xb5\xb7 \xe4\xb8\x8a\xe6\xb5\xb7\xe5\xb8\x82  two spaces\n"
      "--idle\n"
      "--end\n"
      "--counts");
  const Options options = Parse({L"--focus", L"Box", L"--script", path, L"--dump"});
  DeleteFileW(path.c_str());
  // The script's steps come in place of --script: --focus, the block, --counts from the script,
  // then --dump.
  ASSERT_EQ(options.steps.size(), 4u);
  EXPECT_EQ(options.steps[0].action, L"--focus");
  const Step& block = options.steps[1];
  EXPECT_EQ(block.repeat, 2);
  ASSERT_EQ(block.body.size(), 2u);
  EXPECT_EQ(block.body[0].action, L"--call");
  EXPECT_EQ(block.body[0].argument, L"上海 上海市  two spaces");
  EXPECT_EQ(block.body[1].action, L"--idle");
  EXPECT_EQ(options.steps[2].action, L"--counts");
  // The steps after --script on the command line follow the script's.
  EXPECT_EQ(options.steps[3].action, L"--dump");
}

// An unknown step inside a script, the same script given twice, and a script file that no longer
// exists are each refused.
TEST(CommandLine, ScriptProblemsAreRefused) {
  const std::wstring bad = ScriptFile("--idle\n--no-such-step\n");
  const std::wstring good = ScriptFile("--idle\n");
  EXPECT_THROW(Parse({L"--script", bad}), std::invalid_argument);
  EXPECT_THROW(Parse({L"--script", good, L"--script", good}), std::invalid_argument);
  DeleteFileW(bad.c_str());
  DeleteFileW(good.c_str());
  EXPECT_THROW(Parse({L"--script", good}), std::invalid_argument);  // gone
}

}  // namespace
