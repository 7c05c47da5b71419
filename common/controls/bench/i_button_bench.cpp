// Timing program for the iButton's paint path (run under Wine from the Release build):
// what a stream of mouse moves over a hovered button costs, what an idle button costs
// per hover tick, and what one paint of a look and one skipped paint take.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "form.h"
#include "i_button.h"
#include "property_bag.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchForm : public controls::Form {
 public:
  BenchForm() : Form(L"BenchForm", L"bench", 3000, 1500) {}
};

void Pump(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  while (static_cast<long>(end - GetTickCount()) > 0) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

double MicrosecondsPer(Clock::time_point start, int count) {
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / count;
}

}  // namespace

int main() {
  BenchForm form;
  SetWindowPos(form.Hwnd(), HWND_TOPMOST, 100, 100, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  // A 24 x 24 five-frame skin, the search button's size.
  std::vector<std::uint32_t> pixels(120 * 24);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0xFFFFFF;
  controls::MemoryPropertyBag design({{L"BackPicture", controls::Picture::FromPixels(120, 24, pixels)}});
  controls::IButton button(form, form.Hwnd(), L"iButton1", {600, 300, 360, 360}, true);
  button.ReadProperties(design);
  UpdateWindow(button.Hwnd());

  // Idle, pointer away: what the hover timer costs once it has settled.
  SetCursorPos(5, 5);
  Pump(300);
  const long idlePaints = button.PaintCount(), idleTicks = button.TickCount();
  Pump(2000);
  std::printf("idle 2 s, pointer away: %ld ticks, %ld paints\n", button.TickCount() - idleTicks,
              button.PaintCount() - idlePaints);

  // Hovered: 1,000 moves over the button.
  RECT area{};
  GetWindowRect(button.Hwnd(), &area);
  SetCursorPos((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  SendMessageW(button.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(12, 12));
  Pump(100);
  const long before = button.PaintCount();
  auto start = Clock::now();
  for (int i = 0; i < 1000; ++i) SendMessageW(button.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(i % 24, 12));
  std::printf("1000 moves while hovered: %ld paints, %.2f us per move\n", button.PaintCount() - before,
              MicrosecondsPer(start, 1000));
  start = Clock::now();
  for (int i = 0; i < 1000; ++i) SendMessageW(button.Hwnd(), WM_NULL, 0, 0);
  std::printf("baseline, a message the button ignores: %.2f us\n", MicrosecondsPer(start, 1000));
  start = Clock::now();
  for (int i = 0; i < 1000; ++i) GetKeyState(VK_MENU);
  std::printf("baseline, one key-state read: %.2f us\n", MicrosecondsPer(start, 1000));
  const long hoverTicks = button.TickCount(), hoverPaints = button.PaintCount();
  Pump(1000);
  std::printf("hovered 1 s: %ld ticks, %ld paints\n", button.TickCount() - hoverTicks,
              button.PaintCount() - hoverPaints);

  constexpr int kRounds = 2000;
  start = Clock::now();
  for (int i = 0; i < kRounds; ++i) button.cMouseAction(i % 4, true);
  std::printf("forced paint of a look: %.2f us\n", MicrosecondsPer(start, kRounds));
  start = Clock::now();
  for (int i = 0; i < kRounds; ++i) button.cMouseAction(button.CurrentState(), false);
  std::printf("skipped paint (state unchanged): %.3f us\n", MicrosecondsPer(start, kRounds));
  return 0;
}
