#include "child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace keyrelay_test {

std::wstring WindowsPath(const char* unixPath) {
  std::string path(unixPath);
  std::replace(path.begin(), path.end(), '/', '\\');
  return L"Z:" + std::wstring(path.begin(), path.end());
}

ChildProcess::ChildProcess(const std::wstring& commandLine, bool captureOutput)
    : job_(CreateJobObjectW(nullptr, nullptr)) {
  if (!job_) {
    ADD_FAILURE() << "CreateJobObject failed: " << GetLastError();
    return;
  }
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  win::Handle childOutput;
  win::Handle childInput;
  if (captureOutput) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!CreatePipe(&read, &write, &inherit, 0)) {
      ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
      return;
    }
    output_.reset(read);
    childOutput.reset(write);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    if (!CreatePipe(&read, &write, &inherit, 0)) {
      ADD_FAILURE() << "CreatePipe failed: " << GetLastError();
      return;
    }
    childInput.reset(read);
    input_.reset(write);
    SetHandleInformation(write, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = childOutput.get();
    startup.hStdError = childOutput.get();
    startup.hStdInput = childInput.get();
  }
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  PROCESS_INFORMATION info{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, captureOutput, CREATE_SUSPENDED,
                      nullptr, nullptr, &startup, &info)) {
    ADD_FAILURE() << "CreateProcess failed (" << GetLastError() << ") for a command line of "
                  << commandLine.size() << " characters";
    return;
  }
  process_.reset(info.hProcess);
  win::Handle thread(info.hThread);
  if (!AssignProcessToJobObject(job_.get(), info.hProcess))
    ADD_FAILURE() << "AssignProcessToJobObject failed: " << GetLastError();
  ResumeThread(thread.get());
}

ChildProcess::~ChildProcess() {
  if (job_) TerminateJobObject(job_.get(), 1);
}

bool ChildProcess::ReadLine(std::string& line) {
  // What is left without a line end is the last line; nothing left is the end.
  const auto rest = [&] {
    if (pending_.empty()) return false;
    line.swap(pending_);
    pending_.clear();
    return true;
  };
  // Generous bound on a silent process: it only keeps a broken run from hanging the suite.
  constexpr DWORD kSilenceLimitMs = 60000;
  DWORD silent = 0;
  for (;;) {
    size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      line = pending_.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pending_.erase(0, end + 1);
      return true;
    }
    // Only what the pipe already holds is read: a blocking read ends only once every
    // copy of the pipe's writing end is closed, which under Wine was seen not to happen
    // after the process had ended. The process's end, with the pipe empty, ends its
    // output instead.
    DWORD available = 0;
    if (!output_ || !PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available, nullptr)) return rest();
    if (available > 0) {
      char buffer[512];
      DWORD read = 0;
      const DWORD wanted = available < sizeof buffer ? available : static_cast<DWORD>(sizeof buffer);
      if (!ReadFile(output_.get(), buffer, wanted, &read, nullptr) || read == 0) return rest();
      pending_.append(buffer, read);
      silent = 0;
      continue;
    }
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0) {
      // Output written just before the end may arrive after it was seen.
      if (PeekNamedPipe(output_.get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) continue;
      return rest();
    }
    if (silent >= kSilenceLimitMs) {
      ADD_FAILURE() << "the process wrote nothing for " << kSilenceLimitMs / 1000 << " s";
      return rest();
    }
    Sleep(10);
    silent += 10;
  }
}

void ChildProcess::WriteLine(const std::string& line) {
  std::string text = line + "\n";
  DWORD written = 0;
  if (!input_ || !WriteFile(input_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
    ADD_FAILURE() << "cannot write to the process's input";
}

DWORD ChildProcess::WaitAll() {
  if (!process_) return static_cast<DWORD>(-1);
  // Generous bound: it only keeps a broken run from hanging the suite.
  constexpr DWORD kLimitMs = 60000;
  if (WaitForSingleObject(process_.get(), kLimitMs) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "the process did not end";
    return static_cast<DWORD>(-1);
  }
  for (DWORD waited = 0; waited < kLimitMs; waited += 10) {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation, &accounting,
                                   sizeof accounting, nullptr) ||
        accounting.ActiveProcesses == 0)
      break;
    Sleep(10);
  }
  DWORD code = 0;
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

DWORD ChildProcess::ProcessesStarted() const {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (!job_ || !QueryInformationJobObject(job_.get(), JobObjectBasicAccountingInformation,
                                          &accounting, sizeof accounting, nullptr))
    return 0;
  return accounting.TotalProcesses;
}

}  // namespace keyrelay_test
