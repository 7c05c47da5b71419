#include "key_routing.h"

#include <algorithm>
#include <vector>

#include "boundary.h"

namespace webdesk {
namespace {

// The routings and their hook. Forms, their browsers and the hook all belong to the
// host's user-interface thread, the one thread that calls the server.
struct ThreadRoutes {
  std::vector<Browser*> browsers;
  HHOOK hook = nullptr;
};

ThreadRoutes& Routes() {
  static ThreadRoutes routes;
  return routes;
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// The browser whose windows include `window`, or null.
Browser* BrowserOf(HWND window) {
  if (!window) return nullptr;
  for (Browser* browser : Routes().browsers) {
    const HWND own = browser->Window();
    if (own && (window == own || IsChild(own, window))) return browser;
  }
  return nullptr;
}

LRESULT CALLBACK OnMessageRetrieved(int code, WPARAM removal, LPARAM lParam) {
  const HHOOK hook = Routes().hook;
  // Only a message that leaves the queue is offered, so a peek does not offer it twice.
  if (code == HC_ACTION && removal == PM_REMOVE) {
    win::AtBoundary([&] {
      MSG* message = reinterpret_cast<MSG*>(lParam);
      if (!message || !IsKeyMessage(message->message)) return;
      Browser* browser = BrowserOf(message->hwnd);
      if (!browser) return;
      if (browser->TranslateAccelerator(*message) == S_OK) {
        // The browser acted on it: the loop that fetched it dispatches nothing.
        message->message = WM_NULL;
      }
    });
  }
  return CallNextHookEx(hook, code, removal, lParam);
}

}  // namespace

KeyRouting::KeyRouting(Browser& browser) : browser_(&browser) {
  ThreadRoutes& routes = Routes();
  routes.browsers.push_back(browser_);
  if (!routes.hook) {
    routes.hook = SetWindowsHookExW(WH_GETMESSAGE, OnMessageRetrieved, nullptr, GetCurrentThreadId());
  }
}

KeyRouting::~KeyRouting() {
  ThreadRoutes& routes = Routes();
  std::erase(routes.browsers, browser_);
  if (routes.browsers.empty() && routes.hook) {
    UnhookWindowsHookEx(routes.hook);
    routes.hook = nullptr;
  }
}

bool KeyHookInstalled() { return Routes().hook != nullptr; }

}  // namespace webdesk
