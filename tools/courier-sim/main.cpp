// courier-sim: the courier-information service stand-in for tests and demos.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "server.h"

namespace {

// Printed on a bad command line; main then exits with status 2.
void Usage() {
  std::fprintf(stderr,
               "usage: courier-sim [--port N] [--data DIR] [--log FILE] [--port-file FILE]\n"
               "  --port 0 (the default) picks a free port; the address is printed on the\n"
               "  first line of standard output as 127.0.0.1:PORT.\n"
               "  Control paths: /__sim/log[?from=N], /__sim/clear,\n"
               "  /__sim/arm?mode=unavailable|reset|truncate|oversize|error500|stall&delay=MS&bytes=N&times=K&path=P,\n"
               "  /__sim/disarm. Any request may carry sim_mode, sim_delay and sim_bytes.\n");
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::filesystem::path data = std::filesystem::path(COURIER_SIM_DATA_DIR);
  std::filesystem::path log;
  std::filesystem::path portFile;
  // Arguments come only as flag/value pairs. A flag in last place, with no value after it, fails
  // before its name is checked.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    if (arg == "--port") {
      // atoi gives 0 for text that is not a number, so a bad port quietly means "pick a free
      // port".
      port = std::atoi(argv[++i]);
    } else if (arg == "--data") {
      data = argv[++i];
    } else if (arg == "--log") {
      log = argv[++i];
    } else if (arg == "--port-file") {
      portFile = argv[++i];
    } else {
      Usage();
      return 2;
    }
  }
  // Ignoring SIGPIPE turns a write to a peer that closed into an error return instead of ending
  // the process.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    sim::Server server(data, log);
    const int bound = server.Listen(port);
    std::printf("127.0.0.1:%d\n", bound);
    // The flush is needed because stdout to a pipe is buffered, and a test harness waits for this
    // line before Run blocks forever.
    std::fflush(stdout);
    // The port file is written only after the bind has succeeded, so a reader never sees a port
    // that is not yet listening.
    if (!portFile.empty()) std::ofstream(portFile) << bound << '\n';
    server.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "courier-sim: %s\n", e.what());
    return 1;
  }
  return 0;
}
