// richedit_undo_leak.exe: the platform's rich-edit control alone, without the kit.
//   richedit_undo_leak LIMIT [COUNT]
// gives a RichEdit 2.0 window an undo limit of LIMIT, sets a text of forty lines in it
// COUNT times (1,000 by default) and prints the working set before and after. Windows
// keeps no history at a limit of 0; Wine 8 then keeps every replaced text (about 12 KB
// each here), while at a limit of 1 (or its default, 100) it stays flat.
#include <windows.h>
#include <psapi.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "owner.h"
#include "window.h"

namespace {

double WorkingSetMb() {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  return static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: richedit_undo_leak LIMIT [COUNT]\n");
    return 2;
  }
  const long limit = std::atol(argv[1]);
  const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
  const win::Library richEdit(LoadLibraryW(L"riched20.dll"));
  if (!richEdit) return 1;
  const win::Window box(CreateWindowExW(0, L"RichEdit20W", L"", WS_OVERLAPPEDWINDOW | ES_MULTILINE, 0, 0,
                                        400, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr));
  if (!box) return 1;
  SendMessageW(box, EM_SETUNDOLIMIT, static_cast<WPARAM>(limit), 0);
  // Forty lines, as a tracking history has.
  std::wstring text;
  for (int line = 0; line < 40; ++line) text += std::wstring(60, L'x') + L"\r\n";
  SetWindowTextW(box, text.c_str());
  const double before = WorkingSetMb();
  for (int i = 0; i < count; ++i) SetWindowTextW(box, text.c_str());
  const double after = WorkingSetMb();
  std::printf("undo limit %ld, %d texts of 40 lines: %.1f MB -> %.1f MB (%+.2f KB each)\n", limit,
              count, before, after, (after - before) * 1024.0 / count);
  return 0;
}
