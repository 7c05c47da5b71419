// chat-sim.exe: stands in for the chat client's windows in tests. It builds top-level
// windows and child trees from a description (a file, or --line arguments, one window
// each; see description.h), prints "<index> <handle>" for every window in description
// order and then "ready", and ends when its standard input says "quit" or closes.
// Browser server windows hand out their page's document on the document request and
// print "asked <index>" for each request.
#include <objbase.h>
#include <oleacc.h>
#include <windows.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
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

struct Served {
  size_t index;  // the window's description line
  Answer answer;
  win::ComPtr<IDispatch> document;
};

std::map<HWND, Served> g_served;
UINT g_documentRequest = 0;
HANDLE g_quit = nullptr;  // set when the program is told to end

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
  return LresultFromObject(chatsim::kIidHtmlDocument, wParam, found->second.document.Get());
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
      g_served[window] = Served{windows.size(), shape.answer, chatsim::MakePageDocument(shape.url, shape.html)};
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

// Waits on standard input for "quit" or its end, then ends the message loop.
DWORD WINAPI WatchInput(void* mainThread) {
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    if (std::string(buffer).rfind("quit", 0) == 0) break;
  }
  SetEvent(g_quit);
  PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<uintptr_t>(mainThread)), WM_QUIT, 0, 0);
  return 0;
}

int Run(int argc, wchar_t** argv) {
  const std::vector<WindowSpec> specs = chatsim::ParseDescription(DescriptionLines(argc, argv));
  win::Handle quit(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  g_quit = quit.get();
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
