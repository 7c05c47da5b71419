#pragma once
// A browser for tests: records every call, answers from fields the test sets and
// raises the events the real control would, where it would: DownloadBegin inside
// Navigate and Navigate2, DownloadComplete inside Stop, each followed by a pass of the
// thread's message loop, so a test can have the form unloaded inside those calls. Its
// release is recorded too, with whether the windows it lives in were still there.
#include <optional>
#include <string>
#include <vector>

#include "browser.h"
#include "window.h"

namespace webdesk {

class BrowserDouble : public Browser {
 public:
  explicit BrowserDouble(HWND container);
  ~BrowserDouble() override;

  HWND Window() const override { return window_; }
  void Move(const RECT& pixels) override;
  void SetSilent(bool silent) override;
  void Navigate(const std::wstring& address) override;
  void Navigate2(const std::wstring& address) override;
  void GoBack() override;
  void GoForward() override;
  void Stop() override;
  std::wstring LocationUrl() override;
  std::wstring DocumentTitle() override;
  std::wstring ActiveElementHref() override;
  HRESULT TranslateAccelerator(MSG& message) override;

  // Raises NewWindow2; returns the Cancel flag the handler left.
  bool RaiseNewWindow2();
  void RaiseDownloadBegin();
  void RaiseDownloadComplete();

  // Calls in order, as "Navigate http://..." and the like.
  std::vector<std::wstring> calls;
  // When set, receives every call too, and outlives the double.
  std::vector<std::wstring>* journal = nullptr;
  bool silent = false;
  RECT placement{};
  std::wstring locationUrl;
  // Absent: no document (or no focused link) and the call fails.
  std::optional<std::wstring> title;
  std::optional<std::wstring> activeHref;
  // History is empty: GoBack and GoForward fail.
  bool historyEmpty = true;
  // Key messages offered, as "TranslateAccelerator <message> <key>"; the ones whose key
  // is listed here are taken (S_OK), the others left (S_FALSE).
  std::vector<WPARAM> keysTaken;

 private:
  void Record(std::wstring call);
  // Raises `event` and then runs the thread's message loop until it is empty, as the
  // control does inside a call.
  void RaiseAndPump(void (BrowserDouble::*event)());
  HWND container_;
  win::Window window_;
};

}  // namespace webdesk
