// chat-sim.exe: stands in for the chat client's windows in tests. It builds top-level
// windows and child trees from a description (a file, or --line arguments, one window
// each; see description.h), prints "<index> <handle>" for every window in description
// order and then "ready", and ends when its standard input says "quit" or closes.
// Browser server windows hand out their page's document on the document request and
// print "asked <index>" for each request.
//
// More commands on standard input:
//   release   ends a page's stall ("stall" flag): it prints "stalled <index>" when it
//             starts holding and "released <index>" when it lets go
//   sleep     the windows' thread stops handling messages ("asleep") until "wake"
//             ("awake")
//   ping      answered "pong" by the windows' thread, after every message sent to its
//             windows before it
// "quit" ends every stall and sleep.
#include <objbase.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boundary.h"
#include "com_ptr.h"
#include "description.h"
#include "handle.h"
#include "page_document.h"
#include "text_convert.h"

namespace {

using chatsim::Answer;
using chatsim::WindowSpec;

// A page's stall: armed once its document is handed out, held at most once.
struct StallGate {
  size_t index = 0;
  bool wanted = false;
  std::wstring name;  // the property whose request stalls; empty: any call
  bool armed = false;
  bool held = false;
};

struct Served {
  size_t index;  // the window's description line
  Answer answer;
  win::ComPtr<IDispatch> document;
  std::shared_ptr<StallGate> gate;
};

std::map<HWND, Served> g_served;
UINT g_documentRequest = 0;
HANDLE g_quit = nullptr;     // set when the program is told to end
HANDLE g_release = nullptr;  // set by "release"
HANDLE g_wake = nullptr;     // set by "wake"

// Posted to the windows' thread by the input watcher.
constexpr UINT kSleepMessage = WM_APP + 1;
constexpr UINT kPingMessage = WM_APP + 2;

void Say(const char* what, size_t index) {
  std::printf("%s %u\n", what, static_cast<unsigned>(index));
  std::fflush(stdout);
}

void Say(const char* what) {
  std::printf("%s\n", what);
  std::fflush(stdout);
}

// Holds the calling (windows') thread without handling messages until `event` or quit.
void Hold(HANDLE event) {
  const HANDLE ends[] = {event, g_quit};
  WaitForMultipleObjects(2, ends, FALSE, INFINITE);
}

chatsim::CallWatcher StallWatcher(const std::shared_ptr<StallGate>& gate) {
  return [gate](const wchar_t* name) {
    if (!gate->armed || gate->held) return;
    if (!gate->name.empty() && _wcsicmp(name, gate->name.c_str()) != 0) return;
    gate->held = true;
    Say("stalled", gate->index);
    Hold(g_release);
    Say("released", gate->index);
  };
}

LRESULT AnswerDocumentRequest(HWND window, WPARAM wParam) {
  const auto found = g_served.find(window);
  if (found == g_served.end()) return 0;
  // Tests count the requests a window received.
  std::printf("asked %u\n", static_cast<unsigned>(found->second.index));
  std::fflush(stdout);
  switch (found->second.answer) {
    case Answer::Hung:
      WaitForSingleObject(g_quit, INFINITE);
      return 0;
    case Answer::Zero:
      return 0;
    case Answer::Fail:
      return static_cast<LRESULT>(E_NOINTERFACE);
    case Answer::Document:
      break;
  }
  const LRESULT answer = LresultFromObject(chatsim::kIidHtmlDocument, wParam, found->second.document.Get());
  // The calls COM made on the object while wrapping it are not the caller's.
  found->second.gate->armed = found->second.gate->wanted;
  return answer;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == g_documentRequest && g_documentRequest != 0) {
    return win::AtBoundary<LRESULT>(0, [&] { return AnswerDocumentRequest(window, wParam); });
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void Register(const std::wstring& className) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = className.c_str();
  RegisterClassW(&windowClass);  // a class registered before is fine
}

std::vector<HWND> Build(const std::vector<WindowSpec>& specs) {
  std::vector<HWND> windows;
  for (const WindowSpec& shape : specs) {
    Register(shape.className);
    const DWORD visible = shape.hidden ? 0 : WS_VISIBLE;
    HWND window;
    if (shape.parent < 0) {
      window = CreateWindowExW(0, shape.className.c_str(), shape.text.c_str(), WS_OVERLAPPEDWINDOW, 20, 20, 320, 240,
                               nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
      // Shown without taking the activation: other programs' tests may be typing into
      // their own windows on the same desktop.
      if (window && !shape.hidden) ShowWindow(window, SW_SHOWNOACTIVATE);
    } else {
      window = CreateWindowExW(0, shape.className.c_str(), shape.text.c_str(), WS_CHILD | WS_CLIPCHILDREN | visible,
                               0, 0, 100, 60, windows[static_cast<size_t>(shape.parent)],
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(windows.size() + 1)),
                               GetModuleHandleW(nullptr), nullptr);
    }
    if (!window) throw std::runtime_error("cannot create a window of class " + win::ToUtf8(shape.className));
    if (shape.bottom) SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (shape.className == L"Internet Explorer_Server") {
      auto gate = std::make_shared<StallGate>();
      gate->index = windows.size();
      gate->wanted = shape.stall;
      gate->name = shape.stallName;
      g_served[window] = Served{windows.size(), shape.answer,
                                chatsim::MakePageDocument(shape.url, shape.html, StallWatcher(gate)), gate};
    }
    windows.push_back(window);
  }
  return windows;
}

std::vector<std::wstring> ReadLines(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + win::ToUtf8(path));
  std::vector<std::wstring> lines;
  std::string line;
  while (std::getline(file, line)) lines.push_back(win::FromUtf8(line));
  return lines;
}

std::vector<std::wstring> DescriptionLines(int argc, wchar_t** argv) {
  std::vector<std::wstring> lines;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    if (arg == L"--line" && i + 1 < argc) {
      lines.push_back(argv[++i]);
    } else {
      for (std::wstring& line : ReadLines(arg)) lines.push_back(std::move(line));
    }
  }
  return lines;
}

// Follows the commands on standard input until "quit" or its end, then ends the
// message loop.
DWORD WINAPI WatchInput(void* mainThread) {
  const auto thread = static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread));
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    const std::string command(buffer);
    if (command.rfind("quit", 0) == 0) break;
    if (command.rfind("release", 0) == 0) SetEvent(g_release);
    else if (command.rfind("wake", 0) == 0) SetEvent(g_wake);
    else if (command.rfind("sleep", 0) == 0) PostThreadMessageW(thread, kSleepMessage, 0, 0);
    else if (command.rfind("ping", 0) == 0) PostThreadMessageW(thread, kPingMessage, 0, 0);
  }
  SetEvent(g_quit);
  PostThreadMessageW(thread, WM_QUIT, 0, 0);
  return 0;
}

int Run(int argc, wchar_t** argv) {
  const std::vector<WindowSpec> specs = chatsim::ParseDescription(DescriptionLines(argc, argv));
  win::Handle quit(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  win::Handle release(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  win::Handle wake(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  g_quit = quit.get();
  g_release = release.get();
  g_wake = wake.get();
  g_documentRequest = RegisterWindowMessageW(L"WM_HTML_GETOBJECT");
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
  const std::vector<HWND> windows = Build(specs);
  for (size_t i = 0; i < windows.size(); ++i) {
    std::printf("%u %ld\n", static_cast<unsigned>(i), static_cast<long>(reinterpret_cast<intptr_t>(windows[i])));
  }
  std::printf("ready\n");
  std::fflush(stdout);
  win::Handle watcher(CreateThread(nullptr, 0, WatchInput,
                                   reinterpret_cast<void*>(static_cast<uintptr_t>(GetCurrentThreadId())), 0, nullptr));
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (!message.hwnd && message.message == kSleepMessage) {
      Say("asleep");
      Hold(g_wake);
      Say("awake");
      continue;
    }
    if (!message.hwnd && message.message == kPingMessage) {
      Say("pong");
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Ending the process takes the windows with it; destroying visible top-level windows
  // one by one waits on the display for each under Wine.
  std::fflush(stdout);
  TerminateProcess(GetCurrentProcess(), 0);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (FAILED(CoInitialize(nullptr))) return 3;
  int code;
  try {
    code = Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "chat-sim: %s\n", error.what());
    code = 2;
  }
  CoUninitialize();
  return code;
}
