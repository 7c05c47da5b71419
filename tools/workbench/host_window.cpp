/*
 * Creates the host's top-level window, which points back at its HostWindow through GWLP_USERDATA.
 * That lets the static window procedure reach the Resized and Closing callbacks and the closed
 * flag. ProcessPending and Run pump messages through Dispatch until WM_DESTROY posts the quit
 * message and marks the window closed.
 */
#include "host_window.h"

#include "boundary.h"
#include "twips.h"

namespace workbench {
namespace {
constexpr wchar_t kClass[] = L"PdWorkbenchHost";
}  // namespace

HostWindow::HostWindow(const std::wstring& title, int clientWidth, int clientHeight) {
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof(cls);
  cls.lpfnWndProc = Proc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kClass;
  RegisterClassExW(&cls);
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT outer{0, 0, clientWidth, clientHeight};
  // The rectangle grows by the frame and caption so the client area, not the outer window, gets
  // the requested size, for example 722 by 519 pixels.
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_CONTROLPARENT);
  window_.reset(CreateWindowExW(WS_EX_CONTROLPARENT, kClass, title.c_str(), style, 0, 0,
                                outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                cls.hInstance, this));
}

long HostWindow::WidthTwips() const {
  RECT client{};
  GetClientRect(window_, &client);
  return static_cast<long>(controls::TwipsX(client.right));
}

long HostWindow::HeightTwips() const {
  RECT client{};
  GetClientRect(window_, &client);
  return static_cast<long>(controls::TwipsY(client.bottom));
}

void HostWindow::Dispatch(MSG& message) {
  // IsDialogMessageW handles Tab and similar keys, and WS_EX_CONTROLPARENT lets that navigation
  // reach the plug-in's child controls.
  if (window_ && IsDialogMessageW(window_, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

bool HostWindow::ProcessPending() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      closed_ = true;
      break;
    }
    Dispatch(message);
  }
  return !closed_;
}

// GetMessageW returns 0 on WM_QUIT and -1 on error, and either ends the loop.
void HostWindow::Run() {
  MSG message;
  while (!closed_ && GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
}

LRESULT CALLBACK HostWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return win::AtBoundary(LRESULT{0}, [&] { return Handle(window, message, wParam, lParam); });
}

LRESULT HostWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  }
  // Messages sent before WM_NCCREATE find no pointer here, hence the null checks below.
  auto* host = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_SIZE:
      // The minimized case is skipped because the size it reports is zero.
      if (host && host->Resized && wParam != SIZE_MINIMIZED) {
        host->Resized(static_cast<long>(controls::TwipsX(LOWORD(lParam))),
                      static_cast<long>(controls::TwipsY(HIWORD(lParam))));
      }
      return 0;
    case WM_CLOSE:
      if (host && host->Closing) host->Closing();
      return DefWindowProcW(window, message, wParam, lParam);  // destroys the window
    case WM_DESTROY:
      if (host) {
        host->window_.release();  // the system destroyed it
        host->closed_ = true;
      }
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace workbench
