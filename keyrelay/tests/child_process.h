#pragma once
// Test helpers that start Windows programs as processes of their own: an exact command
// line, standard output through a pipe, and a job that holds the process and every
// process it starts, so a test can wait for all of them and count them.
#include <windows.h>

#include <string>

#include "handle.h"

namespace keyrelay_test {

// A Unix path of the build as Wine sees it (drive Z: is the Unix root).
std::wstring WindowsPath(const char* unixPath);

class ChildProcess {
 public:
  // Starts `commandLine` as given (the program's name first); with `captureOutput` its
  // standard output goes to a pipe read by ReadLine and its standard input comes from
  // a pipe written by WriteLine. Fails the calling test on error.
  ChildProcess(const std::wstring& commandLine, bool captureOutput);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Ends whatever of the job still runs.
  ~ChildProcess();

  bool started() const { return process_ != nullptr; }
  // The next line of output without its line end; false at the end of the output.
  bool ReadLine(std::string& line);
  // Writes `line` and a line end to the process's standard input.
  void WriteLine(const std::string& line);
  // Waits for the process and everything it started to end; the process's exit code.
  DWORD WaitAll();
  // How many processes the job has held: the program plus all it started.
  DWORD ProcessesStarted() const;

 private:
  win::Handle job_;
  win::Handle process_;
  win::Handle output_;
  win::Handle input_;
  std::string pending_;
};

}  // namespace keyrelay_test
