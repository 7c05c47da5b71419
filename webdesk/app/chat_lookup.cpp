#include "chat_lookup.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace webdesk {
namespace {

void Walk(HWND parent, HWND& found) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char name[256] = "";
    GetClassNameA(child, name, 250);
    if (std::string(name).find("RichEditComponent") != std::string::npos) found = child;
    Walk(child, found);
  }
}

}  // namespace

long ChatRichEditWindow(long chatWindow, long previous) {
  HWND window = reinterpret_cast<HWND>(static_cast<std::intptr_t>(chatWindow));
  if (!window || !IsWindow(window)) return previous;
  HWND found = nullptr;
  Walk(window, found);
  return found ? static_cast<long>(reinterpret_cast<std::intptr_t>(found)) : previous;
}

}  // namespace webdesk
