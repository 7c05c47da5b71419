#include "browser_double.h"

#include <algorithm>

#include "com_error.h"

namespace webdesk {

BrowserDouble::BrowserDouble(HWND container) : container_(container) {
  // A plain child window stands where the control's window would.
  window_.reset(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, container, nullptr,
                                nullptr, nullptr));
}

BrowserDouble::~BrowserDouble() {
  // Released in the right order, the form's windows are all still there.
  Record(IsWindow(container_) && IsWindow(window_) ? L"Release" : L"Release after its windows");
}

void BrowserDouble::RaiseAndPump(void (BrowserDouble::*event)()) {
  (this->*event)();
  // The double may be gone from here on: nothing below touches it.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void BrowserDouble::Move(const RECT& pixels) {
  placement = pixels;
  if (window_) {
    MoveWindow(window_, pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, FALSE);
  }
}

void BrowserDouble::SetSilent(bool value) {
  silent = value;
  Record(value ? L"Silent true" : L"Silent false");
}

void BrowserDouble::Navigate(const std::wstring& address) {
  Record(L"Navigate " + address);
  RaiseAndPump(&BrowserDouble::RaiseDownloadBegin);
}

void BrowserDouble::Navigate2(const std::wstring& address) {
  Record(L"Navigate2 " + address);
  RaiseAndPump(&BrowserDouble::RaiseDownloadBegin);
}

void BrowserDouble::GoBack() {
  Record(L"GoBack");
  if (historyEmpty) throw win::ComError(E_FAIL, L"no history");
}

void BrowserDouble::GoForward() {
  Record(L"GoForward");
  if (historyEmpty) throw win::ComError(E_FAIL, L"no history");
}

void BrowserDouble::Stop() {
  Record(L"Stop");
  RaiseAndPump(&BrowserDouble::RaiseDownloadComplete);
}

HRESULT BrowserDouble::TranslateAccelerator(MSG& message) {
  Record(L"TranslateAccelerator " + std::to_wstring(message.message) + L" " + std::to_wstring(message.wParam));
  return std::find(keysTaken.begin(), keysTaken.end(), message.wParam) != keysTaken.end() ? S_OK : S_FALSE;
}

std::wstring BrowserDouble::LocationUrl() { return locationUrl; }

std::wstring BrowserDouble::DocumentTitle() {
  if (!title) throw win::ComError(E_FAIL, L"no document");
  return *title;
}

std::wstring BrowserDouble::ActiveElementHref() {
  if (!activeHref) throw win::ComError(E_FAIL, L"no active link");
  return *activeHref;
}

void BrowserDouble::Record(std::wstring call) {
  if (journal) journal->push_back(call);
  calls.push_back(std::move(call));
}

// Each event runs a copy of its handler, as the real control's site does: a handler
// may unload the form and so destroy this double and the handler with it.
bool BrowserDouble::RaiseNewWindow2() {
  bool cancel = false;
  if (const std::function<void(bool&)> handler = NewWindow2) handler(cancel);
  return cancel;
}

void BrowserDouble::RaiseDownloadBegin() {
  if (const std::function<void()> handler = DownloadBegin) handler();
}

void BrowserDouble::RaiseDownloadComplete() {
  if (const std::function<void()> handler = DownloadComplete) handler();
}

}  // namespace webdesk
