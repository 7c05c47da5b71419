// The bounded wait on a worker: the answer of work that ends, and no answer (without
// waiting for it) from work that is still held when the limit passes.
#include "bounded_call.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "handle.h"

namespace {

using keyrelay::RunBounded;

TEST(RunBounded, GivesTheAnswerOfWorkThatEnds) {
  for (bool answer : {true, false}) EXPECT_EQ(RunBounded([answer] { return answer; }, INFINITE), answer);
  EXPECT_EQ(RunBounded([]() -> bool { throw 1; }, INFINITE), false) << "a throw counts as nothing done";
}

TEST(RunBounded, ReturnsWhileTheWorkIsStillHeldAndTheWorkFinishesOnItsOwn) {
  auto release = std::make_shared<win::Handle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  auto finished = std::make_shared<win::Handle>(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::optional<bool> answer = RunBounded(
      [release, finished] {
        WaitForSingleObject(release->get(), INFINITE);
        SetEvent(finished->get());
        return true;
      },
      0);
  // Returned with the work held: it cannot have finished before it was released.
  EXPECT_FALSE(answer.has_value());
  EXPECT_EQ(WaitForSingleObject(finished->get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(release->get());
  EXPECT_EQ(WaitForSingleObject(finished->get(), 60000), static_cast<DWORD>(WAIT_OBJECT_0));
}

}  // namespace
