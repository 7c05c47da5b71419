#include "server_module.h"

#include <atomic>

#include "this_module.h"

namespace com {
namespace {
std::atomic<long> g_objects{0};
std::atomic<long> g_locks{0};
}  // namespace

void AddObject() { ++g_objects; }
void RemoveObject() { --g_objects; }
void LockServer(bool lock) { lock ? ++g_locks : --g_locks; }

bool ServerIdle(bool formInUse) {
  // The form outlives the objects that loaded it; its windows need this library's code.
  return g_objects == 0 && g_locks == 0 && !formInUse;
}

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(win::ThisModule(), path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace com
