// workbench.exe: a host of its own for the plug-ins. It creates one by programmatic
// identifier, docks it into its window, keeps it sized and runs scripted steps
// against it (tests, the demo); without steps it stays open for a person.
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <ole2.h>
#include <shellapi.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com_error.h"
#include "command_line.h"
#include "host_window.h"
#include "plugin.h"
#include "stall_probe.h"
#include "twips.h"
#include "steps.h"
#include "json_line.h"
#include "text_convert.h"

namespace {

using namespace workbench;

struct OleSession {
  OleSession() : ok(SUCCEEDED(OleInitialize(nullptr))) {}
  ~OleSession() {
    if (ok) OleUninitialize();
  }
  OleSession(const OleSession&) = delete;
  OleSession& operator=(const OleSession&) = delete;
  bool ok;
};

struct LocalFreer {
  void operator()(wchar_t** p) const { LocalFree(p); }
};

std::vector<std::wstring> Arguments() {
  int count = 0;
  std::unique_ptr<wchar_t*, LocalFreer> argv(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::wstring> args;
  for (int i = 1; argv && i < count; ++i) args.emplace_back(argv.get()[i]);
  return args;
}

void ReportName(const std::wstring& name) {
  controls::JsonLine report;
  report.Text("name", L"LoadMod").Text("kind", L"host").Text("nameAfter", name);
  const std::string line = win::ToUtf8(report.Str() + L"\n");
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int Run(const Options& options) {
  OleSession ole;
  // The size is given in 96-dpi pixels, like the forms' design sizes, so a host holds
  // the same form at every screen resolution.
  HostWindow host(L"Workbench - " + options.progId, controls::ScreenPixelsX(options.width),
                  controls::ScreenPixelsY(options.height));
  if (!host.Hwnd()) throw std::runtime_error("cannot create the host window");
  Plugin plugin(options.progId);
  bool loaded = false;
  host.Resized = [&](long w, long h) {
    if (loaded) plugin.MoveMod(w, h);
  };
  host.Closing = [&] {
    if (loaded) plugin.UnloadMod();
    loaded = false;
  };
  ShowWindow(host.Hwnd(), SW_SHOW);
  SetForegroundWindow(host.Hwnd());

  long chatWindow = 0;
  if (!options.chatWindowTitle.empty()) {
    HWND chat = FindWindowW(nullptr, options.chatWindowTitle.c_str());
    if (!chat) throw std::runtime_error("no window titled " + win::ToUtf8(options.chatWindowTitle));
    chatWindow = static_cast<long>(reinterpret_cast<std::intptr_t>(chat));
  }
  // LoadMod as the host calls it; with an account, what the plug-in left in the name
  // is reported as a line of its own.
  auto load = [&] {
    std::wstring name = options.account;
    try {
      plugin.LoadMod(host.Hwnd(), chatWindow, &name);
    } catch (...) {
      if (options.accountGiven) ReportName(name);
      throw;
    }
    if (options.accountGiven) ReportName(name);
  };

  auto start = std::chrono::steady_clock::now();
  load();
  if (options.timings) std::fprintf(stderr, "{\"timing\":\"LoadMod\",\"ms\":%.3f}\n", Since(start));
  loaded = true;
  plugin.MoveMod(host.WidthTwips(), host.HeightTwips());
  host.ProcessPending();

  if (options.steps.empty()) {
    host.Run();
    return 0;
  }
  StepRunner runner(host, plugin, options.timings, load);
  std::optional<StallProbe> stalls;
  if (options.timings) stalls.emplace();
  const auto runSteps = [&](const auto& self, const std::vector<Step>& steps) -> void {
    for (const Step& step : steps) {
      if (step.action == L"--repeat") {
        for (long i = 0; i < step.repeat; ++i) self(self, step.body);
        continue;
      }
      runner.Run(step);
      if (step.action == L"--unload") loaded = false;
      if (step.action == L"--load") loaded = true;
    }
  };
  runSteps(runSteps, options.steps);
  if (stalls) std::fprintf(stderr, "{\"timing\":\"longest-stall\",\"ms\":%.3f}\n", stalls->LongestMs());
  if (loaded) {
    start = std::chrono::steady_clock::now();
    plugin.UnloadMod();
    if (options.timings) std::fprintf(stderr, "{\"timing\":\"UnloadMod\",\"ms\":%.3f}\n", Since(start));
    loaded = false;
  }
  return 0;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    return Run(ParseCommandLine(Arguments()));
  } catch (const win::ComError& error) {
    std::fprintf(stderr, "workbench: %s\n", win::ToUtf8(error.Description()).c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "workbench: %s\n", error.what());
  }
  return 1;
}
