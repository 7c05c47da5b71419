/*
 * Runs the chat-sim program as a child process for one test. The constructor writes the
 * description to a fresh folder, starts the program with piped input and output, and reads window
 * handles until it prints "ready". Later output is buffered in pending_ and split by TakeLines
 * into "asked" indices, which Asked collects without blocking, and other lines, which NextLine
 * waits for. The destructor sends "quit", waits for the exit, then deletes the files and the
 * folder.
 */
#include "chat_sim_process.h"

#include <cstdlib>
#include <string>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "text_convert.h"

namespace wangwang::simtest {
namespace {

// The chat-sim program the build made; CTest passes its path in CHAT_SIM_EXE.
std::wstring SimProgram() {
  const char* path = std::getenv("CHAT_SIM_EXE");
  if (!path || !*path) throw std::runtime_error("CHAT_SIM_EXE is not set");
  std::wstring program = win::FromUtf8(path);
  // For example, /tmp/sim.exe becomes Z:\tmp\sim.exe.
  if (program.front() == L'/') {
    program = L"Z:" + program;  // a path on the Linux side, as Wine sees it
    for (wchar_t& c : program)
      if (c == L'/') c = L'\\';
  }
  return program;
}

// Numbers the folders sim1, sim2 and so on, so several simulations in one test process do not
// share files.
int g_instances = 0;

}  // namespace

std::wstring TestFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The process id keeps concurrently running test programs apart; a folder that already exists is
  // reused, since a failed create is ignored.
  const std::wstring folder = std::wstring(temp) + L"wangwang-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

ChatSim::ChatSim(const std::vector<std::wstring>& lines, const std::wstring& exeName) {
  folder_ = TestFolder(L"sim" + std::to_wstring(++g_instances));
  const std::wstring description = folder_ + L"\\windows.txt";
  files_.push_back(description);
  {
    std::ofstream file(description.c_str(), std::ios::binary);
    for (const std::wstring& line : lines) file << win::ToUtf8(line) << "\n";
  }
  std::wstring program = SimProgram();
  if (!exeName.empty()) {
    const std::wstring copy = folder_ + L"\\" + exeName;
    if (!CopyFileW(program.c_str(), copy.c_str(), FALSE)) throw std::runtime_error("cannot copy chat-sim");
    files_.push_back(copy);
    program = copy;
  }

  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE inRead, inWrite, outRead, outWrite;
  if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) throw std::runtime_error("CreatePipe");
  win::Handle childIn(inRead);
  input_.reset(inWrite);
  if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) throw std::runtime_error("CreatePipe");
  output_.reset(outRead);
  win::Handle childOut(outWrite);
  // The parent's ends stay out of the child: if inWrite were inherited, closing input_ would not
  // end the child's input.
  SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = childIn.get();
  startup.hStdOutput = childOut.get();
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::wstring commandLine = L"\"" + program + L"\" \"" + description + L"\"";
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &info)) {
    throw std::runtime_error("cannot start chat-sim");
  }
  process_.reset(info.hProcess);
  win::Handle thread(info.hThread);
  pid_ = info.dwProcessId;
  // Closing the parent's copies of the child's ends lets ReadFile fail once the child exits,
  // instead of waiting forever.
  childIn.reset();
  childOut.reset();

  // "<index> <handle>" lines, then "ready"; an early end of the output is a failure.
  std::string text;
  char buffer[512];
  DWORD got = 0;
  size_t ready;
  // Output arrives in pieces of any size, so it is gathered until a whole "ready" line appears.
  while ((ready = text.find("ready\n")) == std::string::npos) {
    if (!ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) {
      throw std::runtime_error("chat-sim ended before it was ready: " + text);
    }
    text.append(buffer, got);
    std::erase(text, '\r');  // the program's output is in text mode
  }
  // Six is the length of "ready\n"; whatever followed it is kept for TakeLines.
  pending_ = text.substr(ready + 6);
  text.resize(ready);
  std::istringstream reader(text);
  std::string first;
  // Each line gives a description index, which is skipped, then a handle; windows_ takes them in
  // output order, so "2 65540" appends HWND 65540.
  while (reader >> first) {
    long handle = 0;
    reader >> handle;
    windows_.push_back(reinterpret_cast<HWND>(static_cast<intptr_t>(handle)));
  }
}

std::vector<size_t> ChatSim::Asked() {
  char buffer[512];
  DWORD available = 0, got = 0;
  // Reading only what PeekNamedPipe reports keeps Asked from blocking while the program is idle.
  while (PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
         ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    pending_.append(buffer, got);
  }
  TakeLines();
  std::vector<size_t> asked;
  asked.swap(asked_);
  return asked;
}

void ChatSim::TakeLines() {
  size_t end;
  // A trailing line without its newline stays in pending_ until the rest arrives.
  while ((end = pending_.find('\n')) != std::string::npos) {
    std::string line = pending_.substr(0, end);
    std::erase(line, '\r');
    pending_.erase(0, end + 1);
    // This is a prefix test: "asked 10" records 10, and stoul throws if the rest is not a number.
    if (line.rfind("asked ", 0) == 0) {
      asked_.push_back(std::stoul(line.substr(6)));
    } else {
      said_.push_back(line);
    }
  }
}

void ChatSim::Tell(const std::string& command) {
  const std::string line = command + "\n";
  DWORD written = 0;
  if (!WriteFile(input_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
    throw std::runtime_error("cannot write to chat-sim");
}

std::string ChatSim::NextLine() {
  TakeLines();
  char buffer[512];
  DWORD got = 0;
  while (said_.empty()) {
    if (!ReadFile(output_.get(), buffer, sizeof buffer, &got, nullptr) || got == 0) return {};
    pending_.append(buffer, got);
    TakeLines();
  }
  std::string line = said_.front();
  said_.pop_front();
  return line;
}

ChatSim::~ChatSim() {
  DWORD written = 0;
  WriteFile(input_.get(), "quit\n", 5, &written, nullptr);
  input_.reset();
  // If the program has not exited after 20 s, it is killed; the files, including any executable
  // copy, are deleted only after that wait.
  if (WaitForSingleObject(process_.get(), 20000) != WAIT_OBJECT_0) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
  for (const std::wstring& file : files_) DeleteFileW(file.c_str());
  RemoveDirectoryW(folder_.c_str());
}

}  // namespace wangwang::simtest
