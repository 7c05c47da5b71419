// The chat-window walk for builds without the chat-client toolkit: the last window, in
// depth-first order, whose class contains "RichEditComponent".
#include "chat_lookup.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace webdesk {
namespace {

long g_richEdit = 0;

void Walk(HWND parent, HWND& found) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[256] = "";
    GetClassNameA(child, name, 250);
    if (std::string(name).find("RichEditComponent") != std::string::npos) found = child;
    Walk(child, found);
  }
}

}  // namespace

long ChatRichEditWindow(long chatWindow) {
  HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(chatWindow));
  if (!window || !IsWindow(window)) return g_richEdit;
  HWND found = nullptr;
  Walk(window, found);
  if (found) g_richEdit = static_cast<long>(reinterpret_cast<std::intptr_t>(found));
  return g_richEdit;
}

}  // namespace webdesk
