// control_fill.exe: the kit's rich-text box and lists on their own, filled over and
// over, with the process's working set printed before and after, to tell what the
// platform's controls keep from what the product keeps.
//   control_fill [COUNT] [--undo N] [--same]
// fills the rich-text box COUNT times (1,000 by default) with a tracking history and
// colours its keyword runs, then the list box and the drop-down list COUNT times with
// 100 entries each. --undo N gives the rich-text box an undo limit of N in place of the
// kit's one step, to show what that history costs. --same fills the same text
// each time instead of a history that differs in its numbers.
#include <windows.h>
#include <psapi.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <string>

#include "form.h"
#include "list_box.h"
#include "rich_text_box.h"

namespace {

class FillForm : public controls::Form {
 public:
  FillForm() : Form(L"FillForm", L"control_fill", 9000, 6000) {}
  controls::RichTextBox box{*this, Hwnd(), L"Box", {0, 0, 6000, 3000}, true};
  controls::ListBox list{*this, Hwnd(), L"List", {0, 3000, 3000, 2000}, true};
  controls::ComboBox combo{*this, Hwnd(), L"Combo", {3000, 3000, 3000, 300}, true};
};

double WorkingSetMb() {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
  return static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A tracking history of a few dozen lines, different each time.
std::wstring History(int round) {
  std::wstring text = L"YT" + std::to_wstring(10000000 + round) + L" 快递公司代码:yunda";
  for (int line = 0; line < 40; ++line) {
    text += L"\r\n2026-12-0" + std::to_wstring(1 + line % 9) + L" 09:10:21  [上海市]快件到达上海浦东分拨中心,派件员" +
            std::to_wstring(13800000000LL + round * 40 + line) + L"正在派件";
  }
  return text;
}

template <typename Fill>
void Measure(const char* what, int count, Fill fill) {
  fill(0);  // the first fill loads what the control needs once
  Pump();
  const double before = WorkingSetMb();
  for (int i = 1; i <= count; ++i) {
    fill(i);
    if (i % 50 == 0) Pump();
  }
  Pump();
  const double after = WorkingSetMb();
  std::printf("%-40s %5d times: %7.1f MB -> %7.1f MB (%+.2f KB each)\n", what, count, before, after,
              (after - before) * 1024.0 / count);
}

}  // namespace

int main(int argc, char** argv) {
  int count = 1000;
  long undo = -1;
  bool same = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--undo") == 0 && i + 1 < argc) {
      undo = std::atol(argv[++i]);
    } else if (std::strcmp(argv[i], "--same") == 0) {
      same = true;
    } else {
      count = std::atoi(argv[i]);
    }
  }
  if (count <= 0) {
    std::fprintf(stderr, "usage: control_fill [COUNT] [--undo N]\n");
    return 2;
  }
  FillForm form;
  form.Show();
  if (undo >= 0) SendMessageW(form.box.Hwnd(), EM_SETUNDOLIMIT, static_cast<WPARAM>(undo), 0);
  if (undo >= 0) {
    std::printf("rich-text undo limit: %ld\n", undo);
  } else {
    std::printf("rich-text undo limit: the kit's\n");
  }
  Measure("rich-text box: text", count, [&](int round) { form.box.SetText(History(same ? 0 : round)); });
  Measure("rich-text box: text and 40 red runs", count, [&](int round) {
    form.box.SetText(History(same ? 0 : round));
    const controls::RichTextBox::DrawingHeld held(form.box);
    for (long run = 0; run < 40; ++run) form.box.SetRunColor(30 + run * 45, 12, RGB(255, 0, 0));
  });
  std::vector<std::wstring> entries;
  for (int i = 0; i < 100; ++i) entries.push_back(L"网点 " + std::to_wstring(i) + L" 上海市浦东新区张杨路" + std::to_wstring(i) + L"号");
  Measure("list box: clear and 100 entries", count, [&](int) {
    form.list.Clear();
    form.list.AddItems(entries);
  });
  Measure("drop-down list: clear and 100 entries", count, [&](int) {
    form.combo.Clear();
    form.combo.AddItems(entries);
  });
  return 0;
}
