// Two automation objects created by ProgID in this process share the one main form:
// the second LoadMod moves it into the second host window, and an unload followed by a
// load gives a freshly loaded form. The search button has a name for screen readers.
#include <objbase.h>
#include <windows.h>

#include <oleacc.h>

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "com_error.h"
#include "com_ptr.h"
#include "control_lookup.h"
#include "dispatch.h"

namespace {

class SharedForm : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override { OleUninitialize(); }

  static HWND MakeHost() {
    return CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                           nullptr, nullptr, nullptr);
  }
  static win::Variant Long(HWND window) {
    return win::Variant::FromLong(static_cast<long>(reinterpret_cast<std::intptr_t>(window)));
  }
  // The forms among the desktop's windows that belong to this process: other test
  // programs show forms of their own on the same desktop at the same time.
  static std::vector<HWND> OwnTopLevelForms() {
    std::vector<HWND> own;
    for (HWND form : controls::FindForms(GetDesktopWindow())) {
      DWORD process = 0;
      GetWindowThreadProcessId(form, &process);
      if (process == GetCurrentProcessId()) own.push_back(form);
    }
    return own;
  }
  static std::wstring BoxText(HWND root) {
    HWND box = controls::FindControl(root, L"OrderSearchText");
    wchar_t text[256] = L"";
    GetWindowTextW(box, text, 256);
    return text;
  }
};

TEST_F(SharedForm, SecondLoadModMovesTheOneFormAndUnloadLoadStartsAfresh) {
  HWND first = MakeHost();
  HWND second = MakeHost();
  auto a = win::Dispatch::Create(L"LanvoAppExpressApp.AppExpressDelivery");
  auto b = win::Dispatch::Create(L"LanvoAppExpressApp.AppExpressDelivery");
  win::Variant unused1 = win::Variant::FromLong(0), unused2 = win::Variant::FromText(L"");

  win::Variant h1 = Long(first);
  a.Call(L"LoadMod", h1, unused1, unused2);
  ASSERT_EQ(controls::FindForms(first).size(), 1u);

  win::Variant h2 = Long(second);
  b.Call(L"LoadMod", h2, unused1, unused2);
  EXPECT_TRUE(controls::FindForms(first).empty());
  ASSERT_EQ(controls::FindForms(second).size(), 1u);

  // The host's address reaches the same form through either object.
  win::Variant address = win::Variant::FromText(L"YT999");
  a.Call(L"GetPaiSongFanwei", address);
  EXPECT_EQ(BoxText(second), L"YT999");

  b.Call(L"UnloadMod");
  EXPECT_TRUE(controls::FindForms(second).empty());
  a.Call(L"LoadMod", h1, unused1, unused2);
  ASSERT_EQ(controls::FindForms(first).size(), 1u);
  EXPECT_EQ(BoxText(first), L"输入单号/买家收件地址后按 Enter 进行搜索");
  a.Call(L"UnloadMod");
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(SharedForm, LoadModWithoutAHostWindowKeepsATopLevelForm) {
  auto app = win::Dispatch::Create(L"LanvoAppExpressApp.AppExpressDelivery");
  win::Variant none = win::Variant::FromLong(0), unused1 = win::Variant::FromLong(0),
               unused2 = win::Variant::FromText(L"");
  app.Call(L"LoadMod", none, unused1, unused2);
  const auto forms = OwnTopLevelForms();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(GetAncestor(forms.front(), GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsWindowVisible(forms.front()));
  app.Call(L"UnloadMod");
}

// A host may destroy its window, and the form inside it, without calling UnloadMod
// first; the next LoadMod must still get a form that works.
TEST_F(SharedForm, HostDestroyingItsWindowWithoutUnloadModLeavesTheNextLoadWorking) {
  auto app = win::Dispatch::Create(L"LanvoAppExpressApp.AppExpressDelivery");
  win::Variant unused1 = win::Variant::FromLong(0), unused2 = win::Variant::FromText(L"");
  HWND gone = MakeHost();
  win::Variant h1 = Long(gone);
  app.Call(L"LoadMod", h1, unused1, unused2);
  ASSERT_EQ(controls::FindForms(gone).size(), 1u);
  DestroyWindow(gone);

  HWND host = MakeHost();
  win::Variant h2 = Long(host);
  app.Call(L"LoadMod", h2, unused1, unused2);
  const auto forms = controls::FindForms(host);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(BoxText(host), L"输入单号/买家收件地址后按 Enter 进行搜索");
  win::Variant address = win::Variant::FromText(L"YT999");
  app.Call(L"GetPaiSongFanwei", address);
  EXPECT_EQ(BoxText(host), L"YT999");
  app.Call(L"UnloadMod");
  EXPECT_TRUE(controls::FindForms(host).empty());
  DestroyWindow(host);
}

// Without a host window to go to (0, or a window that is gone) a docked form stays in
// its host, shown; a handle that names no window is a failed call that says so.
TEST_F(SharedForm, LoadModWithoutAUsableWindowKeepsTheFormInItsHost) {
  HWND host = MakeHost();
  HWND gone = MakeHost();
  DestroyWindow(gone);
  auto app = win::Dispatch::Create(L"LanvoAppExpressApp.AppExpressDelivery");
  win::Variant unused1 = win::Variant::FromLong(0), unused2 = win::Variant::FromText(L"");
  win::Variant docked = Long(host);
  app.Call(L"LoadMod", docked, unused1, unused2);
  ASSERT_EQ(controls::FindForms(host).size(), 1u);
  const HWND form = controls::FindForms(host).front();

  win::Variant none = win::Variant::FromLong(0);
  app.Call(L"LoadMod", none, unused1, unused2);
  EXPECT_EQ(GetAncestor(form, GA_PARENT), host);
  EXPECT_TRUE(GetWindowLongPtrW(form, GWL_STYLE) & WS_VISIBLE);

  win::Variant stale = Long(gone);
  try {
    app.Call(L"LoadMod", stale, unused1, unused2);
    ADD_FAILURE() << "LoadMod with a window that is gone succeeded";
  } catch (const win::ComError& error) {
    EXPECT_EQ(error.Code(), static_cast<HRESULT>(0x800A0005));
    EXPECT_NE(error.Description().find(L"is not a window"), std::wstring::npos) << error.Description();
  }
  EXPECT_EQ(GetAncestor(form, GA_PARENT), host);
  EXPECT_TRUE(GetWindowLongPtrW(form, GWL_STYLE) & WS_VISIBLE);
  app.Call(L"UnloadMod");
  DestroyWindow(host);
}

TEST_F(SharedForm, TheSearchButtonIsANamedPushButtonToScreenReaders) {
  HWND host = MakeHost();
  auto app = win::Dispatch::Create(L"LanvoAppExpressApp.AppExpressDelivery");
  win::Variant h = Long(host), unused1 = win::Variant::FromLong(0), unused2 = win::Variant::FromText(L"");
  app.Call(L"LoadMod", h, unused1, unused2);
  HWND button = controls::FindControl(host, L"OrderSearchButton");
  ASSERT_NE(button, nullptr);
  win::ComPtr<IAccessible> accessible;
  ASSERT_EQ(AccessibleObjectFromWindow(button, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                       accessible.PutVoid()),
            S_OK);
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  win::Bstr name;
  EXPECT_EQ(accessible->get_accName(self, name.Put()), S_OK);
  EXPECT_EQ(name.Text(), L"搜索");
  win::Variant role;
  ASSERT_EQ(accessible->get_accRole(self, role.Get()), S_OK);
  EXPECT_EQ(role.Get()->lVal, ROLE_SYSTEM_PUSHBUTTON);
  app.Call(L"UnloadMod");
  DestroyWindow(host);
}

}  // namespace
