// The counting owners: each handle they hold is counted once and closed once, whatever
// path lets it go.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "gdi.h"
#include "handle.h"
#include "live_counts.h"
#include "window.h"

namespace {

using live::Count;
using live::Kind;

// Creates a manual-reset, unsignaled, unnamed event, a cheap kernel handle to count.
HANDLE NewEvent() { return CreateEventW(nullptr, TRUE, FALSE, nullptr); }

// GetHandleInformation fails on a closed handle, so its result tells whether the handle is still
// open.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != 0;
}

// With no parent the window is a top-level popup; with one it is a child, which is destroyed along
// with its parent.
HWND NewWindow(HWND parent = nullptr) {
  return CreateWindowExW(0, L"STATIC", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr,
                         nullptr, nullptr);
}

TEST(CountedOwner, CountsWhatItHoldsAndClosesItOnce) {
  // The count is module-wide, so each test measures only its own change from its starting value.
  const long start = Count(Kind::kHandle);
  HANDLE first = NewEvent();
  HANDLE second = NewEvent();
  {
    win::Handle owner(first);
    EXPECT_EQ(Count(Kind::kHandle), start + 1);
    owner.reset(first);  // the handle it holds: kept, not closed
    EXPECT_TRUE(IsOpen(first));
    EXPECT_EQ(Count(Kind::kHandle), start + 1);
    // The count stays at start + 1 because adopting the second handle adds one and closing the
    // first takes one off.
    owner.reset(second);  // another: the first is closed
    EXPECT_FALSE(IsOpen(first));
    EXPECT_EQ(Count(Kind::kHandle), start + 1);
    // A move hands the handle over without touching the count, and the source is left empty.
    win::Handle moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.get(), second);
    EXPECT_EQ(Count(Kind::kHandle), start + 1);
  }
  EXPECT_FALSE(IsOpen(second));
  // Only the moved-to owner still holds the second handle, and its destructor closes it and brings
  // the count back to start.
  EXPECT_EQ(Count(Kind::kHandle), start);
}

TEST(CountedOwner, ReleaseHandsTheHandleOnUncounted) {
  const long start = Count(Kind::kHandle);
  HANDLE event = NewEvent();
  {
    win::Handle owner(event);
    // release takes the handle off the count but leaves it open, so the test closes it itself
    // afterwards.
    EXPECT_EQ(owner.release(), event);
    EXPECT_EQ(Count(Kind::kHandle), start);
  }
  EXPECT_TRUE(IsOpen(event));
  CloseHandle(event);
}

TEST(CountedOwner, NoHandleIsNotCounted) {
  const long start = Count(Kind::kHandle);
  // Neither value passes HandleCloser::Valid, so Adopt keeps nothing and counts nothing.
  for (HANDLE none : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    win::Handle owner(none);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(owner == nullptr);
    EXPECT_EQ(Count(Kind::kHandle), start);
  }
  EXPECT_EQ(Count(Kind::kHandle), start);
}

TEST(CountedOwner, GdiObjectsAndMemoryDcsCountAsGdi) {
  const long start = Count(Kind::kGdi);
  {
    win::Brush brush(CreateSolidBrush(RGB(1, 2, 3)));
    win::MemoryDc dc(CreateCompatibleDC(nullptr));
    // The brush and the memory DC both count under kGdi, so together they add 2.
    EXPECT_EQ(Count(Kind::kGdi), start + 2);
  }
  EXPECT_EQ(Count(Kind::kGdi), start);
}

TEST(WindowOwner, CountsUntilDestroyedByItselfOrWithItsParent) {
  const long start = Count(Kind::kWindow);
  {
    win::Window parent(NewWindow());
    win::Window child(NewWindow(parent));
    EXPECT_EQ(Count(Kind::kWindow), start + 2);
    const HWND gone = child;
    // The parent takes the child with it; the child's holder hears of it (as the kit's
    // WM_NCDESTROY handlers do) and neither counts nor destroys it again.
    parent.reset();
    EXPECT_FALSE(IsWindow(gone));
    child.release();
    EXPECT_EQ(Count(Kind::kWindow), start);
  }
  HWND window = NewWindow();
  {
    win::Window owner(window);
    EXPECT_EQ(Count(Kind::kWindow), start + 1);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Count(Kind::kWindow), start);
}

TEST(WindowTimer, CountsWhileSetAndKillsOnce) {
  win::Window window(NewWindow());
  const long start = Count(Kind::kTimer);
  {
    win::WindowTimer timer(window, 7, 1000);
    EXPECT_TRUE(timer);
    EXPECT_EQ(Count(Kind::kTimer), start + 1);
    win::WindowTimer moved(std::move(timer));
    EXPECT_EQ(Count(Kind::kTimer), start + 1);
    moved.Kill();
    // A second Kill must not count down again: the count ends at start, not start - 1.
    moved.Kill();
    EXPECT_EQ(Count(Kind::kTimer), start);
  }
  EXPECT_EQ(Count(Kind::kTimer), start);
  // With no window no timer is set, and nothing is counted.
  win::WindowTimer none(nullptr, 7, 1000);
  EXPECT_FALSE(none);
  EXPECT_EQ(Count(Kind::kTimer), start);
}

TEST(Counted, CopiesCountAndCompareEqual) {
  struct Record {
    int value = 0;
    live::Counted<Kind::kResult> counted;
  };
  const long start = Count(Kind::kResult);
  {
    Record a;
    Record b = a;
    Record c;
    c = a;  // assignment adds no record
    EXPECT_EQ(Count(Kind::kResult), start + 3);
    // Each counted member is a separate live record, yet any two of them compare equal.
    EXPECT_TRUE(a.counted == b.counted);
  }
  EXPECT_EQ(Count(Kind::kResult), start);
}

}  // namespace
