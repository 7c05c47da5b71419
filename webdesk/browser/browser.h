#pragma once
// What the browser form needs of its web browser: navigation, history, the address
// and the document's title and focused link, keys for its pages, and three events.
// The control raises events inside Navigate, Navigate2 and Stop, and a handler may
// unload the form (and release the browser) before the call returns. Destroying a
// browser stops its events, deactivates and closes the control and releases it: the
// owner does that before it destroys the windows the browser lives in. The real browser hosts
// the platform's web browser control; tests use a double.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace webdesk {

class Browser {
 public:
  virtual ~Browser() = default;

  // The browser's own window inside its container (null when it has none).
  virtual HWND Window() const = 0;
  // Places the browser in its container, in pixels.
  virtual void Move(const RECT& pixels) = 0;
  // No script-error dialogs.
  virtual void SetSilent(bool silent) = 0;

  // Each throws win::ComError when the control refuses.
  virtual void Navigate(const std::wstring& address) = 0;
  virtual void Navigate2(const std::wstring& address) = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  virtual void Stop() = 0;
  virtual std::wstring LocationUrl() = 0;
  // The document's title; throws when there is no document.
  virtual std::wstring DocumentTitle() = 0;
  // The href of the document's focused element; throws when there is no document or
  // the element has no href.
  virtual std::wstring ActiveElementHref() = 0;
  // Offers a keyboard message for one of the browser's windows to the control's in-place
  // object; S_OK when the control acted on it (the message must not be dispatched).
  virtual HRESULT TranslateAccelerator(MSG& message) = 0;

  // Events, raised on the user-interface thread.
  std::function<void()> DownloadBegin;
  std::function<void()> DownloadComplete;
  // `cancel` is the event's Cancel flag; what it holds on return goes back.
  std::function<void(bool& cancel)> NewWindow2;
};

// Makes the browser a form uses, inside `container`.
using BrowserFactory = std::function<std::unique_ptr<Browser>(HWND container)>;

}  // namespace webdesk
