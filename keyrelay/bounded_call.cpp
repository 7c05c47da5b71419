#include "bounded_call.h"

#include <memory>
#include <type_traits>

namespace keyrelay {
namespace {

struct CloseHandleDeleter {
  void operator()(HANDLE handle) const {
    if (handle) CloseHandle(handle);
  }
};
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, CloseHandleDeleter>;

// Shared by the waiting thread and the worker: whichever lets go last frees it.
struct Job {
  std::function<bool()> work;
  bool result = false;
  OwnedHandle done;  // set by the worker once `result` holds the answer
};

DWORD WINAPI RunJob(void* parameter) {
  std::unique_ptr<std::shared_ptr<Job>> job(static_cast<std::shared_ptr<Job>*>(parameter));
  try {
    (*job)->result = (*job)->work();
  } catch (...) {
    (*job)->result = false;  // nothing of ours may throw into the system's thread start
  }
  SetEvent((*job)->done.get());
  return 0;
}

}  // namespace

std::optional<bool> RunBounded(std::function<bool()> work, DWORD limitMs) {
  auto job = std::make_shared<Job>();
  job->work = std::move(work);
  job->done.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!job->done) return std::nullopt;
  auto workerShare = std::make_unique<std::shared_ptr<Job>>(job);
  OwnedHandle thread(CreateThread(nullptr, 0, RunJob, workerShare.get(), 0, nullptr));
  if (!thread) return std::nullopt;
  workerShare.release();  // the worker frees its share when it ends
  const DWORD began = GetTickCount();
  if (WaitForSingleObject(job->done.get(), limitMs) != WAIT_OBJECT_0) return std::nullopt;
  // Let the worker finish leaving too: a thread still running its exit steps (which take
  // the loader's lock) when the process ends can be cut off holding that lock, and the
  // process's own exit then waits for it forever. It has nothing left to wait on, so
  // this takes no time beyond the limit.
  const DWORD passed = GetTickCount() - began;
  WaitForSingleObject(thread.get(), limitMs == INFINITE ? INFINITE : limitMs - (passed < limitMs ? passed : limitMs));
  return job->result;
}

}  // namespace keyrelay
