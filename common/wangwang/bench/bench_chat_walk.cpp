// Timing of the chat-window walk and the process lookup under Wine: a chat window of
// 2,000 child windows in a chat-sim process, walked with GetGzthwnd, and ProcessToPid
// over the real process snapshot. Prints milliseconds per walk and per 1,000 windows.
#include <objbase.h>
#include <tlhelp32.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "aliwangwang_sdk.h"
#include "chat_sim_process.h"
#include "handle.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 40 panes of 49 children each, with the controls the walk looks for among them.
std::vector<std::wstring> LargeChatWindow(size_t& children) {
  std::vector<std::wstring> lines{L"StandardFrame|big chat"};
  for (int pane = 0; pane < 40; ++pane) {
    lines.push_back(L" Pane|pane " + std::to_wstring(pane));
    for (int child = 0; child < 49; ++child) lines.push_back(L"  Static|line " + std::to_wstring(child));
  }
  lines.push_back(L" RichEditComponent|");
  lines.push_back(L" FlashButton|");
  lines.push_back(L" SimpleBrowser|");
  lines.push_back(L"  Shell Embedding|");
  lines.push_back(L"   Shell DocObject View|");
  lines.push_back(L"    Internet Explorer_Server|");
  lines.push_back(L"   SuperTabCtrl|");
  children = lines.size() - 1;
  return lines;
}

size_t SnapshotEntries() {
  win::Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  size_t count = 0;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry))
    ++count;
  return count;
}

}  // namespace

int main() {
  CoInitialize(nullptr);
  {
    size_t children = 0;
    wangwang::simtest::ChatSim sim(LargeChatWindow(children));
    wangwang::AliwangwangSDK sdk;
    long richEdit = 0, tabHost = 0, browser = 0;
    sdk.GetGzthwnd(sim.Handle(0), richEdit, tabHost, browser);  // warm-up
    constexpr int kWalks = 20;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kWalks; ++i) sdk.GetGzthwnd(sim.Handle(0), richEdit, tabHost, browser);
    const double perWalk = MillisecondsSince(start) / kWalks;
    std::printf("GetGzthwnd: %zu child windows, %.1f ms per walk, %.1f ms per 1,000 windows (found %s)\n", children,
                perWalk, perWalk * 1000 / static_cast<double>(children), richEdit && tabHost && browser ? "all three" : "NOT all");

    constexpr int kLookups = 200;
    const size_t entries = SnapshotEntries();
    const Clock::time_point lookup = Clock::now();
    for (int i = 0; i < kLookups; ++i) sdk.ProcessToPid(L"chat-sim");
    const double perLookup = MillisecondsSince(lookup) / kLookups;
    std::printf("ProcessToPid: %zu snapshot entries, %.2f ms per lookup, %.3f ms per entry\n", entries, perLookup,
                perLookup / static_cast<double>(entries));
  }
  CoUninitialize();
  return 0;
}
