// The uncounted owners and the kept selection: each lets its resource go exactly once,
// when it goes or is reset, and not at all once it has handed the resource on.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gdi.h"
#include "owner.h"

namespace {

TEST(GlobalAtom, DeletedWhenItsLastOwnerGoesNotWhenMovedOrReleased) {
  // The global table outlives the process; a name of this process's own.
  const std::wstring name = L"PdOwnersTestAtom" + std::to_wstring(GetCurrentProcessId());
  const wchar_t* const kAtomName = name.c_str();
  ASSERT_EQ(GlobalFindAtomW(kAtomName), 0);
  {
    win::GlobalAtom first(GlobalAddAtomW(kAtomName));
    ASSERT_TRUE(first);
    win::GlobalAtom second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_NE(GlobalFindAtomW(kAtomName), 0);
  }
  EXPECT_EQ(GlobalFindAtomW(kAtomName), 0);

  win::GlobalAtom handedOn(GlobalAddAtomW(kAtomName));
  const ATOM atom = handedOn.release();
  handedOn.reset();
  EXPECT_EQ(GlobalFindAtomW(kAtomName), atom);
  GlobalDeleteAtom(atom);
}

TEST(Library, FreesItsReferenceWhenItGoes) {
  constexpr wchar_t kName[] = L"msftedit.dll";
  if (GetModuleHandleW(kName)) GTEST_SKIP() << "already loaded by someone else";
  {
    const win::Library library(LoadLibraryW(kName));
    ASSERT_TRUE(library);
    EXPECT_EQ(GetModuleHandleW(kName), library.get());
  }
  EXPECT_EQ(GetModuleHandleW(kName), nullptr);
}

TEST(RegistryKey, ClosesWhatItHeldWhenReusedForAnotherKey) {
  win::RegistryKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.put()), ERROR_SUCCESS);
  const HKEY first = key.get();
  DWORD subkeys = 0;
  EXPECT_EQ(RegQueryInfoKeyW(first, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  key.put();  // closes the key before handing out the slot
  EXPECT_FALSE(key);
  EXPECT_EQ(RegQueryInfoKeyW(first, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_INVALID_HANDLE);
}

TEST(Selection, PutsBackWhatTheContextHeldBeforeItsFirstSelection) {
  const win::MemoryDc dc(CreateCompatibleDC(nullptr));
  const win::Bitmap first(CreateCompatibleBitmap(dc.get(), 4, 4));
  const win::Bitmap second(CreateCompatibleBitmap(dc.get(), 4, 4));
  ASSERT_TRUE(dc && first && second);
  const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BITMAP);
  {
    win::Selection selection;
    selection.Select(dc.get(), first.get());
    selection.Select(dc.get(), second.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), second.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), original);

  // One that never selected anything leaves the context as it is.
  SelectObject(dc.get(), first.get());
  { const win::Selection unused; }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), first.get());
  SelectObject(dc.get(), original);
}

}  // namespace
