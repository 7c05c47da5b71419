#include "bounded_call.h"

#include <objbase.h>

#include <atomic>
#include <exception>
#include <memory>

#include "handle.h"
#include "owner.h"

namespace wangwang {
namespace {

std::atomic<int> g_outstanding{0};

// Shared by the caller and the worker: whichever lets go last frees it.
struct Job {
  std::function<void(const StepDone&)> work;
  std::exception_ptr failure;
  win::Handle done;     // set by the worker once the work has ended
  win::Handle stepped;  // set by the work after each step
};

struct Start {
  std::shared_ptr<Job> job;
  win::Library module;  // a reference of the worker's own on the module holding this code
};

void RunJob(Job& job) {
  const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  try {
    const HANDLE stepped = job.stepped.get();
    job.work([stepped] { SetEvent(stepped); });
  } catch (...) {
    job.failure = std::current_exception();
  }
  if (SUCCEEDED(com)) CoUninitialize();
}

DWORD WINAPI Worker(void* parameter) {
  HMODULE module;
  {
    std::unique_ptr<Start> start(static_cast<Start*>(parameter));
    module = start->module.release();
    try {
      RunJob(*start->job);
    } catch (...) {
      // Nothing of ours reaches the system's thread start.
    }
    // The slot is free once the caller can see the work ended.
    --g_outstanding;
    SetEvent(start->job->done.get());
  }
  // The module may have been let go by everyone else while this worker waited.
  FreeLibraryAndExitThread(module, 0);
}

// Waits for the job to end, at most `stepLimitMs` for each step, handling sent
// messages only.
bool WaitHandlingSentMessages(const Job& job, DWORD stepLimitMs) {
  const HANDLE events[] = {job.done.get(), job.stepped.get()};
  ULONGLONG deadline = GetTickCount64() + stepLimitMs;
  for (;;) {
    // Handles those waiting already: a wait would not wake for ones the thread has
    // seen before, and their senders would wait for us.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    const ULONGLONG now = GetTickCount64();
    const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
    const DWORD woke = MsgWaitForMultipleObjectsEx(2, events, left, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke == WAIT_OBJECT_0 + 1) {
      deadline = GetTickCount64() + stepLimitMs;
    } else if (woke != WAIT_OBJECT_0 + 2) {
      return false;
    }
  }
}

}  // namespace

bool RunBounded(std::function<void(const StepDone&)> work, DWORD stepLimitMs) {
  if (++g_outstanding > kMaxOutstandingCalls) {
    --g_outstanding;
    return false;
  }
  auto start = std::make_unique<Start>();
  start->job = std::make_shared<Job>();
  start->job->work = std::move(work);
  start->job->done.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  start->job->stepped.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!start->job->done || !start->job->stepped ||
      !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&Worker),
                          start->module.put())) {
    --g_outstanding;
    return false;
  }
  const std::shared_ptr<Job> job = start->job;
  win::Handle thread(CreateThread(nullptr, 0, Worker, start.get(), 0, nullptr));
  if (!thread) {
    --g_outstanding;
    return false;
  }
  start.release();  // the worker's now
  if (!WaitHandlingSentMessages(*job, stepLimitMs)) return false;
  // Let a worker that is done finish leaving: cut off by the process's end while it
  // frees its memory, it would leave the heap locked for the process's own exit steps.
  WaitForSingleObject(thread.get(), stepLimitMs);
  if (job->failure) std::rethrow_exception(job->failure);
  return true;
}

int OutstandingCalls() { return g_outstanding; }

}  // namespace wangwang
