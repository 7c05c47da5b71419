#include "browser_double.h"

#include "com_error.h"

namespace webdesk {

BrowserDouble::BrowserDouble(HWND container) {
  // A plain child window stands where the control's window would.
  window_.reset(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, container, nullptr,
                                nullptr, nullptr));
}

BrowserDouble::~BrowserDouble() = default;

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

void BrowserDouble::Navigate(const std::wstring& address) { Record(L"Navigate " + address); }

void BrowserDouble::Navigate2(const std::wstring& address) { Record(L"Navigate2 " + address); }

void BrowserDouble::GoBack() {
  Record(L"GoBack");
  if (historyEmpty) throw win::ComError(E_FAIL, L"no history");
}

void BrowserDouble::GoForward() {
  Record(L"GoForward");
  if (historyEmpty) throw win::ComError(E_FAIL, L"no history");
}

void BrowserDouble::Stop() { Record(L"Stop"); }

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

bool BrowserDouble::RaiseNewWindow2() {
  bool cancel = false;
  if (NewWindow2) NewWindow2(cancel);
  return cancel;
}

void BrowserDouble::RaiseDownloadBegin() {
  if (DownloadBegin) DownloadBegin();
}

void BrowserDouble::RaiseDownloadComplete() {
  if (DownloadComplete) DownloadComplete();
}

}  // namespace webdesk
