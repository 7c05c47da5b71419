// open-recorder.exe: registered in tests as the shell's open command for web addresses
// and other schemes. Each start appends its command line after the program's name, as
// one UTF-8 line, to the file named by OPEN_RECORDER_LOG, however it was started.
#include <windows.h>

#include <string>

#include "command_text.h"
#include "handle.h"
#include "text_convert.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t logPath[MAX_PATH];
  DWORD length = GetEnvironmentVariableW(L"OPEN_RECORDER_LOG", logPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  std::string line = win::ToUtf8(keyrelay::CommandText(GetCommandLineW()));
  line += '\n';
  win::Handle log(CreateFileW(logPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (log.get() == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  return WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ? 0 : 3;
}
