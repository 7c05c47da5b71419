// KeyRelay.exe as its own process against the waiting-window stand-in (delivery) and
// against the shell with a recorder registered as the open command (no waiting window).
// Each run happens inside a job, so a test also sees every process KeyRelay started.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "child_process.h"
#include "key_relay.h"
#include "owner.h"
#include "text_convert.h"

namespace {

using keyrelay_test::ChildProcess;
using keyrelay_test::WindowsPath;

constexpr wchar_t kWaitingTitle[] = L"特殊授权等待中";

std::wstring KeyRelayPath() { return WindowsPath(KEYRELAY_EXE); }

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

struct RelayRun {
  DWORD exitCode;
  DWORD processes;  // KeyRelay plus all it started
};

// Runs KeyRelay with `tail` right after its (quoted) name and waits for it and all it
// started.
RelayRun RunKeyRelay(const std::wstring& tail, bool quotedName = true) {
  ChildProcess relay((quotedName ? Quoted(KeyRelayPath()) : KeyRelayPath()) + tail, false);
  DWORD code = relay.WaitAll();
  return {code, relay.ProcessesStarted()};
}

std::string Hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  std::ostringstream hex;
  for (unsigned char byte : bytes) hex << "0123456789abcdef"[byte >> 4] << "0123456789abcdef"[byte & 15];
  return hex.str();
}

// A box as the stand-in reported it when it closed.
struct BoxState {
  int window = -1;
  std::string className;
  unsigned selStart = 0, selEnd = 0;
  std::string setSel;  // the last EM_SETSEL's arguments as sent, "none" without one
  std::string hex;     // the text in the system code page, "-" when empty
  std::string text;    // the same text in UTF-8
};

// The bytes of `text` in the system code page; the test's texts all fit it.
std::string Ansi(std::wstring_view text) {
  std::optional<std::string> bytes = keyrelay::ToAnsi(text);
  EXPECT_TRUE(bytes.has_value()) << "a test text outside the code page";
  return bytes.value_or("");
}

// The waiting-window stand-in, started with the given options and ready when built.
class WaitingWindow {
 public:
  explicit WaitingWindow(const std::wstring& options)
      : process_(Quoted(WindowsPath(WAITING_WINDOW_EXE)) + L" " + options, true) {
    std::string line;
    while (process_.ReadLine(line) && line != "ready") {
      unsigned long handle = 0;
      int index = 0;
      if (sscanf(line.c_str(), "window %d %lx", &index, &handle) == 2)
        windows_.push_back(reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle)));
    }
    EXPECT_EQ(line, "ready") << "the stand-in did not start";
  }

  const std::vector<HWND>& windows() const { return windows_; }

  // A command on the stand-in's input ("stall", "resume").
  void Command(const std::string& command) { process_.WriteLine(command); }
  // The stand-in's next line of output; empty at its end.
  std::string NextLine() {
    std::string line;
    return process_.ReadLine(line) ? line : std::string();
  }

  // Closes the windows and returns the boxes as they were then.
  std::vector<BoxState> Close() {
    std::vector<BoxState> boxes;
    if (windows_.empty()) return boxes;
    PostMessageW(windows_.front(), WM_CLOSE, 0, 0);
    std::string line;
    while (process_.ReadLine(line)) {
      BoxState box;
      char className[64] = {}, setSel[64] = {}, hex[4096] = {};
      int index = 0;
      if (sscanf(line.c_str(), "box %d %d %63s sel=%u,%u setsel=%63s bytes=%4095s", &box.window, &index,
                 className, &box.selStart, &box.selEnd, setSel, hex) != 7)
        continue;
      box.className = className;
      box.setSel = setSel;
      box.hex = hex;
      size_t text = line.find(" text=");
      if (text != std::string::npos) box.text = line.substr(text + 6);
      boxes.push_back(box);
    }
    EXPECT_EQ(process_.WaitAll(), 0u);
    windows_.clear();
    return boxes;
  }

  ~WaitingWindow() {
    if (!windows_.empty()) Close();
  }

 private:
  ChildProcess process_;
  std::vector<HWND> windows_;
};

// Holds the text `expected` (its bytes in the system code page); a box written to also
// has the caret right after the text and nothing selected, and was asked for the
// selection from the text's byte length (the box counts in bytes of the code page) to
// one past it; a box not written to was never asked.
void ExpectBox(const BoxState& box, std::wstring_view expected, bool written) {
  const std::string bytes = Ansi(expected);
  EXPECT_EQ(box.hex, Hex(bytes)) << box.className << " holds " << box.text;
  if (!written) {
    EXPECT_EQ(box.setSel, "none") << box.className << ": a box not written to got a selection";
    return;
  }
  EXPECT_EQ(box.selStart, box.selEnd) << box.className << ": text selected";
  EXPECT_EQ(box.selEnd, expected.size()) << box.className << ": caret not at the end";
  EXPECT_EQ(box.setSel, std::to_string(bytes.size()) + "," + std::to_string(bytes.size() + 1)) << box.className;
}

struct DeliveryCase {
  const char* name;
  std::wstring standIn;               // the stand-in's options
  std::wstring tail;                  // after KeyRelay's name on its command line
  DWORD exitCode;
  std::vector<std::wstring> expected;  // each box's text afterwards, in creation order
  int written = -1;                    // the box KeyRelay writes to, if any
  bool quotedName = true;
};

TEST(KeyRelay, DeliversToTheWaitingWindowsBox) {
  const DeliveryCase cases[] = {
      {"a ThunderTextBox holding text is replaced",
       L"--box ThunderTextBox=旧的内容", L" ABC-123", 0, {L"ABC-123"}, 0},
      {"Chinese text arrives as GBK with the caret after it",
       L"--box ThunderTextBox", L" 激活码 ABC-123", 0, {L"激活码 ABC-123"}, 0},
      {"a text outside the code page leaves the box as it was",
       L"--box ThunderTextBox=旧的内容", L" 激活码 \U0001F600", 1, {L"旧的内容"}},
      {"a character the code page has only a look-alike for leaves the box as it was",
       L"--box ThunderTextBox=旧的内容", L" Espa\u00F1a", 1, {L"旧的内容"}},
      {"a Hangul syllable leaves the chain's empty box empty",
       L"--box ThunderRT6TextBox", L" \uD55C", 1, {L""}},
      {"quotes and blanks arrive unchanged",
       L"--box ThunderTextBox", L" \t say \"hello  world\"  'x'  ", 0, {L"say \"hello  world\"  'x'  "}, 0},
      {"an unquoted program name ends at the first blank",
       L"--box ThunderTextBox", L" KEY 1", 0, {L"KEY 1"}, 0, false},
      {"a ThunderTextBox wins over an empty ThunderRT6TextBox before it",
       L"--box ThunderRT6TextBox --box ThunderTextBox", L" KEY-1", 0, {L"", L"KEY-1"}, 1},
      {"a ThunderRT6FormDC child is the next choice",
       L"--class ThunderFormDC --box ThunderRT6FormDC", L" KEY-1", 0, {L"KEY-1"}, 0},
      {"an empty ThunderRT6TextBox is reached through the window chain",
       L"--box ThunderRT6TextBox", L" KEY-1", 0, {L"KEY-1"}, 0},
      {"a ThunderRT6TextBox holding text gets nothing",
       L"--box ThunderRT6TextBox=旧", L" KEY-1", 1, {L"旧"}},
      {"the chain needs a ThunderRT6FormDC waiting window",
       L"--class ThunderFormDC --box ThunderRT6TextBox", L" KEY-1", 1, {L""}},
      {"no argument leaves the box alone",
       L"--box ThunderTextBox=旧", L"", 1, {L"旧"}},
      {"blanks only leave the box alone",
       L"--box ThunderTextBox=旧", L"   ", 1, {L"旧"}},
      {"a window whose title only starts alike is not the waiting window",
       L"--title 特殊授权等待 --box ThunderTextBox=旧", L" KEY-1", 1, {L"旧"}},
  };
  ASSERT_EQ(FindWindowW(nullptr, kWaitingTitle), nullptr) << "a waiting window is already open";
  for (const DeliveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingWindow waiting(c.standIn);
    RelayRun run = RunKeyRelay(c.tail, c.quotedName);
    std::vector<BoxState> boxes = waiting.Close();
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.processes, 1u) << "KeyRelay started another program";
    ASSERT_EQ(boxes.size(), c.expected.size());
    for (size_t i = 0; i < boxes.size(); ++i) ExpectBox(boxes[i], c.expected[i], c.written == static_cast<int>(i));
  }
}

TEST(KeyRelay, WritesToTheFirstWaitingWindowTheSystemFinds) {
  WaitingWindow waiting(L"--windows 2 --box ThunderTextBox");
  ASSERT_EQ(waiting.windows().size(), 2u);
  HWND first = FindWindowW(nullptr, kWaitingTitle);
  int target = first == waiting.windows()[0] ? 0 : first == waiting.windows()[1] ? 1 : -1;
  ASSERT_NE(target, -1) << "a waiting window that is not the stand-in's";
  EXPECT_EQ(RunKeyRelay(L" KEY-2").exitCode, 0u);
  std::vector<BoxState> boxes = waiting.Close();
  ASSERT_EQ(boxes.size(), 2u);
  for (const BoxState& box : boxes) ExpectBox(box, box.window == target ? L"KEY-2" : L"", box.window == target);
}

// Stops the stand-in's window thread and waits until it has.
void Stall(WaitingWindow& waiting) {
  waiting.Command("stall");
  ASSERT_EQ(waiting.NextLine(), "stalled");
}

TEST(KeyRelay, GivesUpOnAWaitingWindowThatStopsAnswering) {
  // The box's text, and for the chain the empty-box question, wait on the window.
  const struct {
    const char* name;
    std::wstring standIn;
    std::wstring before;
  } cases[] = {
      {"text box", L"--box ThunderTextBox=旧", L"旧"},
      {"empty box at the end of the chain", L"--box ThunderRT6TextBox", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingWindow waiting(c.standIn);
    Stall(waiting);
    // The stand-in stays stalled until told: KeyRelay ends while it still is.
    RelayRun run = RunKeyRelay(L" KEY-9");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(waiting.NextLine(), "pending") << "KeyRelay's message never reached the window";
    waiting.Command("resume");
    EXPECT_EQ(waiting.NextLine(), "resumed");
    // Whether the text lands once the window recovers is the system's affair.
    waiting.Close();
  }
}

TEST(KeyRelay, DeliversToAWaitingWindowBusyForAWhile) {
  WaitingWindow waiting(L"--box ThunderTextBox=旧");
  Stall(waiting);
  ChildProcess relay(Quoted(KeyRelayPath()) + L" 激活码 KEY-7", false);
  ASSERT_EQ(waiting.NextLine(), "pending");
  // Busy a while longer with KeyRelay's message waiting, then back.
  Sleep(2000);
  waiting.Command("resume");
  EXPECT_EQ(waiting.NextLine(), "resumed");
  EXPECT_EQ(relay.WaitAll(), 0u);
  std::vector<BoxState> boxes = waiting.Close();
  ASSERT_EQ(boxes.size(), 1u);
  ExpectBox(boxes[0], L"激活码 KEY-7", true);
}

// Points the shell's open command for some URL schemes at the recorder while it lives,
// then puts back what was there. Wine's shell reads the schemes from the machine's
// classes, so that is where they go.
class SchemeHandlers {
 public:
  SchemeHandlers(const std::vector<std::wstring>& schemes, const std::wstring& command) {
    for (const std::wstring& scheme : schemes) {
      Saved saved;
      saved.key = L"Software\\Classes\\" + scheme;
      win::RegistryKey existing;
      saved.existed =
          RegOpenKeyExW(HKEY_LOCAL_MACHINE, saved.key.c_str(), 0, KEY_READ, existing.put()) == ERROR_SUCCESS;
      std::wstring commandKey = saved.key + L"\\shell\\open\\command";
      wchar_t old[1024];
      DWORD size = sizeof old;
      saved.hadCommand = RegGetValueW(HKEY_LOCAL_MACHINE, commandKey.c_str(), nullptr, RRF_RT_REG_SZ,
                                      nullptr, old, &size) == ERROR_SUCCESS;
      if (saved.hadCommand) saved.command = old;
      saved_.push_back(saved);
      EXPECT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, saved.key.c_str(), L"URL Protocol", REG_SZ, L"",
                                sizeof(wchar_t)),
                ERROR_SUCCESS);
      EXPECT_EQ(RegSetKeyValueW(HKEY_LOCAL_MACHINE, commandKey.c_str(), nullptr, REG_SZ, command.c_str(),
                                static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))),
                ERROR_SUCCESS);
    }
  }
  SchemeHandlers(const SchemeHandlers&) = delete;
  SchemeHandlers& operator=(const SchemeHandlers&) = delete;
  ~SchemeHandlers() {
    for (const Saved& saved : saved_) {
      if (!saved.existed) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, saved.key.c_str());
      } else if (saved.hadCommand) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, (saved.key + L"\\shell\\open\\command").c_str(), nullptr,
                        REG_SZ, saved.command.c_str(),
                        static_cast<DWORD>((saved.command.size() + 1) * sizeof(wchar_t)));
      }
    }
  }

 private:
  struct Saved {
    std::wstring key;
    bool existed = false;
    bool hadCommand = false;
    std::wstring command;
  };
  std::vector<Saved> saved_;
};

// A folder of the test's own, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::filesystem::path(base) / (L"keyrelay-test-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(path_);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> TakeLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  {
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return lines;
}

TEST(KeyRelay, OpensOnlyWebAddressesWithTheShellWhenNoWaitingWindowIsOpen) {
  ASSERT_EQ(FindWindowW(nullptr, kWaitingTitle), nullptr) << "a waiting window is open";
  TempFolder temp;
  std::filesystem::path log = temp.path() / L"opened.txt";
  ASSERT_TRUE(SetEnvironmentVariableW(L"OPEN_RECORDER_LOG", log.c_str()));
  const std::wstring recorder = WindowsPath(OPEN_RECORDER_EXE);
  SchemeHandlers handlers({L"http", L"https", L"ms-settings"}, Quoted(recorder) + L" \"%1\"");

  // The recorder proves the handler itself is reachable, so a "nothing" below means
  // KeyRelay never asked the shell.
  struct Case {
    std::wstring text;
    DWORD exitCode;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {L"http://example.com/activate?key=ABC-123", 0, {"\"http://example.com/activate?key=ABC-123\""}},
      {L"HTTPS://example.com/激活码", 0, {win::ToUtf8(L"\"HTTPS://example.com/激活码\"")}},
      // Opened as given, not as the code page's "?" stand-ins.
      {L"https://example.com/\U0001F600?q=\uD55C", 0,
       {win::ToUtf8(L"\"https://example.com/\U0001F600?q=\uD55C\"")}},
      {recorder, 1, {}},
      {L"C:\\windows\\system32\\notepad.exe", 1, {}},
      {L"file:///" + recorder, 1, {}},
      {L"ms-settings:display", 1, {}},
      {L"http://example.com/\" ms-settings:display \"", 1, {}},
      {L"", 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::ToUtf8(c.text));
    RelayRun run = RunKeyRelay(L" " + c.text);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.processes, 1 + c.opened.size()) << "programs KeyRelay started, itself included";
    EXPECT_EQ(TakeLines(log), c.opened);
  }
}

}  // namespace
