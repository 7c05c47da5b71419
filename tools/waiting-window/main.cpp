// waiting-window.exe: shows top-level windows titled like the workbench's waiting
// window, of a chosen class, with child edit boxes registered under the class names the
// key hand-off looks for. The windows and boxes are ANSI windows, as the workbench's
// are. It prints each window's handle and "ready" once they exist; when any of them is
// closed it prints every box's text and selection and ends.
//
//   waiting-window [--class NAME] [--title TEXT] [--windows N] [--box CLASS[=TEXT]]...
//
// Output lines (UTF-8):
//   window W HWND                         handle in hexadecimal
//   ready
//   box W I CLASS sel=START,END setsel=WPARAM,LPARAM bytes=HEX text=TEXT
// where HEX is the box's text in the system code page ("-" when empty) and setsel the
// arguments of the last EM_SETSEL the box received, as sent ("none" when it got none).
//
// Standard input stands in for a window that stops answering: "stall" (or "stall MS")
// makes the windows' thread stop handling messages until "resume", the end of the
// input or MS milliseconds; it prints "stalled" when it stops, "pending" once a message
// sent to it is waiting, and "resumed" when it handles messages again.
#include <windows.h>
#include <shellapi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "handle.h"
#include "waiting_options.h"

namespace {

struct BoxWindow {
  int window;
  int index;
  std::wstring className;
  HWND hwnd;
  bool selected = false;  // an EM_SETSEL arrived; its arguments follow
  WPARAM selWParam = 0;
  LPARAM selLParam = 0;
};

std::vector<BoxWindow> g_boxes;
WNDPROC g_editProc = nullptr;
bool g_reported = false;

// Posted to the windows' thread by the input reader: stop handling messages, for
// wParam milliseconds (INFINITE: until resumed).
constexpr UINT kStallMessage = WM_APP + 1;
HANDLE g_resume = nullptr;  // set when the stall is to end; owned by Run

void WriteOut(const std::string& line) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!out || out == INVALID_HANDLE_VALUE) return;
  std::string text = line + "\n";
  DWORD written = 0;
  WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string Convert(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                      nullptr, nullptr);
  return bytes;
}

std::wstring FromAnsi(const std::string& bytes) {
  if (bytes.empty()) return {};
  int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size > 0 ? size : 0), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

std::string Hex(const std::string& bytes) {
  if (bytes.empty()) return "-";
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : bytes) {
    hex += digits[byte >> 4];
    hex += digits[byte & 15];
  }
  return hex;
}

void Report() {
  if (g_reported) return;
  g_reported = true;
  for (const BoxWindow& box : g_boxes) {
    // Read as ANSI text, the way the workbench's boxes hold it.
    std::string bytes(static_cast<size_t>(GetWindowTextLengthA(box.hwnd)) + 1, '\0');
    bytes.resize(static_cast<size_t>(GetWindowTextA(box.hwnd, bytes.data(), static_cast<int>(bytes.size()))));
    DWORD start = 0, end = 0;
    SendMessageA(box.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::string setSel = box.selected ? std::to_string(static_cast<long long>(box.selWParam)) + "," +
                                            std::to_string(static_cast<long long>(box.selLParam))
                                      : "none";
    WriteOut("box " + std::to_string(box.window) + " " + std::to_string(box.index) + " " +
             Convert(CP_UTF8, box.className) + " sel=" + std::to_string(start) + "," +
             std::to_string(end) + " setsel=" + setSel + " bytes=" + Hex(bytes) +
             " text=" + Convert(CP_UTF8, FromAnsi(bytes)));
  }
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_SETSEL) {
    // Kept as sent: the edit control would clamp them to the text.
    for (BoxWindow& box : g_boxes) {
      if (box.hwnd != hwnd) continue;
      box.selected = true;
      box.selWParam = wParam;
      box.selLParam = lParam;
    }
  }
  return CallWindowProcA(g_editProc, hwnd, message, wParam, lParam);
}

// The windows' thread handles no message until resumed or `milliseconds` pass. A
// message sent to a window meanwhile is noticed (not handled) and reported once.
void Stall(DWORD milliseconds) {
  WriteOut("stalled");
  const DWORD began = GetTickCount();
  bool reported = false;
  for (;;) {
    DWORD passed = GetTickCount() - began;
    if (milliseconds != INFINITE && passed >= milliseconds) break;
    DWORD left = milliseconds == INFINITE ? INFINITE : milliseconds - passed;
    DWORD woke = reported ? WaitForSingleObject(g_resume, left)
                          : MsgWaitForMultipleObjects(1, &g_resume, FALSE, left, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0 + 1 && !reported) {
      WriteOut("pending");
      reported = true;
      continue;
    }
    break;
  }
  WriteOut("resumed");
}

// Reads commands from standard input; its end resumes a stall for good.
DWORD WINAPI ReadCommands(void* windowThread) {
  const auto thread = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(windowThread));
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buffer[256];
  DWORD got = 0;
  while (in && in != INVALID_HANDLE_VALUE && ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    size_t end;
    while ((end = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line == "resume") {
        SetEvent(g_resume);
      } else if (line.rfind("stall", 0) == 0) {
        DWORD milliseconds = line.size() > 6 ? static_cast<DWORD>(std::strtoul(line.c_str() + 6, nullptr, 10))
                                             : INFINITE;
        ResetEvent(g_resume);
        PostThreadMessageW(thread, kStallMessage, milliseconds, 0);
      }
    }
  }
  SetEvent(g_resume);
  return 0;
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    try {
      Report();
    } catch (...) {
    }
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool RegisterBoxClass(const std::wstring& name) {
  WNDCLASSEXA edit{};
  edit.cbSize = sizeof edit;
  if (!GetClassInfoExA(nullptr, "EDIT", &edit)) return false;
  g_editProc = edit.lpfnWndProc;
  std::string ansiName = Convert(CP_ACP, name);
  WNDCLASSEXA box = edit;
  box.hInstance = GetModuleHandleW(nullptr);
  box.lpszClassName = ansiName.c_str();
  box.lpfnWndProc = BoxProc;
  // A class of the same name registered for an earlier box is fine.
  return RegisterClassExA(&box) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

bool RegisterFormClass(const std::wstring& name) {
  std::string ansiName = Convert(CP_ACP, name);
  WNDCLASSEXA form{};
  form.cbSize = sizeof form;
  form.lpfnWndProc = FormProc;
  form.hInstance = GetModuleHandleW(nullptr);
  form.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = ansiName.c_str();
  return RegisterClassExA(&form) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

std::vector<std::wstring> Arguments() {
  struct LocalDeleter {
    void operator()(LPWSTR* block) const { LocalFree(block); }
  };
  int count = 0;
  std::unique_ptr<LPWSTR, LocalDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::wstring> args;
  for (int i = 1; argv && i < count; ++i) args.emplace_back(argv.get()[i]);
  return args;
}

int Run() {
  auto options = waiting::ParseOptions(Arguments());
  if (!options) {
    WriteOut("usage: waiting-window [--class NAME] [--title TEXT] [--windows N] [--box CLASS[=TEXT]]...");
    return 2;
  }
  if (!RegisterFormClass(options->formClass)) return 3;
  for (const waiting::Box& box : options->boxes) {
    if (!RegisterBoxClass(box.className)) return 3;
  }
  for (int w = 0; w < options->windows; ++w) {
    HWND form = CreateWindowExW(0, options->formClass.c_str(), options->title.c_str(),
                                WS_OVERLAPPEDWINDOW, 40 + 30 * w, 40 + 30 * w, 360,
                                80 + 30 * static_cast<int>(options->boxes.size()), nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!form) return 4;
    int index = 0;
    for (const waiting::Box& box : options->boxes) {
      HWND hwnd = CreateWindowExW(WS_EX_CLIENTEDGE, box.className.c_str(), box.text.c_str(),
                                  WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10 + 30 * index, 320, 24,
                                  form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + index)),
                                  GetModuleHandleW(nullptr), nullptr);
      if (!hwnd) return 4;
      g_boxes.push_back({w, index++, box.className, hwnd});
    }
    // Shown without taking the activation: other programs' tests may be typing into
    // their own windows on the same desktop.
    ShowWindow(form, SW_SHOWNOACTIVATE);
    char handle[32];
    wsprintfA(handle, "%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(form)));
    WriteOut("window " + std::to_string(w) + " " + handle);
  }
  win::Handle resume(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!resume) return 3;
  g_resume = resume.get();
  // Ends with the input or with the process.
  win::Handle reader(CreateThread(nullptr, 0, ReadCommands,
                                  reinterpret_cast<void*>(static_cast<UINT_PTR>(GetCurrentThreadId())), 0, nullptr));
  WriteOut("ready");
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!message.hwnd && message.message == kStallMessage) {
      Stall(static_cast<DWORD>(message.wParam));
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return Run();
  } catch (...) {
    return 5;
  }
}
