// Answers a dialog box of another program as a person at the desk would. Waits for a
// visible top-level dialog that has an enabled control with the given id (and, with
// TEXT, a control whose text contains it), then clicks that button; "find" in place of
// the id only waits for a dialog holding TEXT.
// Usage: press-button ID|find [TEXT]. Exit code 0 found (and pressed), 1 no such dialog
// within 60 s, 2 bad arguments.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

struct Search {
  int id = 0;  // 0: any dialog holding the text
  std::string text;
  HWND dialog = nullptr;
  HWND button = nullptr;
};

struct TextSearch {
  const std::string* text;
  bool found = false;
};

BOOL CALLBACK FindText(HWND child, LPARAM param) {
  auto* search = reinterpret_cast<TextSearch*>(param);
  char text[1024] = {};
  GetWindowTextA(child, text, sizeof text);
  search->found = std::strstr(text, search->text->c_str()) != nullptr;
  return search->found ? FALSE : TRUE;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
  HWND button = nullptr;
  if (search->id != 0) {
    button = GetDlgItem(window, search->id);
    if (!button || !IsWindowEnabled(button) || !IsWindowVisible(button)) return TRUE;
  }
  if (!search->text.empty()) {
    TextSearch inner{&search->text};
    EnumChildWindows(window, FindText, reinterpret_cast<LPARAM>(&inner));
    if (!inner.found) return TRUE;
  }
  search->dialog = window;
  search->button = button;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: press-button ID|find [TEXT]\n";
    return 2;
  }
  Search search;
  search.id = std::strcmp(argv[1], "find") == 0 ? 0 : std::atoi(argv[1]);
  if (argc == 3) search.text = argv[2];
  if (search.id == 0 && search.text.empty()) {
    std::cerr << "find needs a text\n";
    return 2;
  }
  // A limit of our own: the other program may never show the dialog.
  for (int tries = 0; tries < 600; ++tries) {
    Search attempt = search;
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&attempt));
    if (attempt.dialog) {
      if (attempt.button) {
        // What a click on the button tells its dialog.
        PostMessageA(GetParent(attempt.button), WM_COMMAND, MAKEWPARAM(search.id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(attempt.button));
      }
      std::cout << (attempt.button ? "pressed" : "found") << std::endl;
      return 0;
    }
    Sleep(100);
  }
  std::cout << "no dialog" << std::endl;
  return 1;
}
