#pragma once
// A chat-sim process for one test: started from description lines (see
// tools/chat-sim/description.h), optionally from a copy of the program under another
// executable name, in a folder of the test's own; told to end when the owner goes.
#include <windows.h>

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "handle.h"

namespace wangwang::simtest {

class ChatSim {
 public:
  explicit ChatSim(const std::vector<std::wstring>& lines, const std::wstring& exeName = L"");
  ~ChatSim();
  ChatSim(const ChatSim&) = delete;
  ChatSim& operator=(const ChatSim&) = delete;

  // The window built from description line `index` (comments and blank lines not counted).
  HWND Window(size_t index) const { return windows_.at(index); }
  long Handle(size_t index) const { return static_cast<long>(reinterpret_cast<intptr_t>(Window(index))); }
  DWORD Pid() const { return pid_; }

  // The description lines of the browser windows asked for their document since the
  // last call, in the order asked. A request is reported before it is answered.
  std::vector<size_t> Asked();

  // A command on the program's input ("release", "sleep", "wake", "ping").
  void Tell(const std::string& command);
  // The program's next line of output other than "asked" lines (those are kept for
  // Asked); waits for it. Empty at the end of the output.
  std::string NextLine();

 private:
  // Sorts the whole lines of pending_ into asked_ and said_.
  void TakeLines();

  std::wstring folder_;
  std::vector<std::wstring> files_;  // removed with the folder when the program has ended
  win::Handle process_;
  win::Handle input_;
  win::Handle output_;
  std::string pending_;  // output read but not yet taken
  std::vector<size_t> asked_;      // "asked" lines taken, not yet handed out
  std::deque<std::string> said_;  // other lines taken, not yet handed out
  DWORD pid_ = 0;
  std::vector<HWND> windows_;
};

// A folder of the calling test's own under the temporary folder, made on first use.
std::wstring TestFolder(const std::wstring& name);

}  // namespace wangwang::simtest
