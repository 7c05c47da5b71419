// WebDesk's registered server from a C++ client in this process: two objects share the
// one form, the vtable members hand back the name and empty texts, failures carry a
// description, account names that name devices create nothing, malformed by-reference
// arguments fail, LoadMod finds the chat window's rich-edit control, and the library
// stays loaded while a screen reader holds one of its buttons.
#include <objbase.h>
#include <windows.h>

#include <oleacc.h>

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "com_ptr.h"
#include "control_lookup.h"
#include "dispatch.h"
#include "ie_app_ids.h"
#include "ie_app_interface.h"
#include "form_client.h"

namespace {

constexpr wchar_t kProgId[] = L"LanvoIeApp.IeApp";

// A text the callee may replace through its address, freed once.
struct InOutText {
  // SysAllocString copies the text, so the struct owns its own BSTR. The callee may free it and
  // store a new one through &value, and the destructor frees whatever value holds by then.
  explicit InOutText(const wchar_t* text) : value(SysAllocString(text)) {}
  ~InOutText() { SysFreeString(value); }
  InOutText(const InOutText&) = delete;
  InOutText& operator=(const InOutText&) = delete;
  // SysStringLen keeps any embedded nulls in the copy. A null BSTR reads as an empty text.
  std::wstring Text() const { return value ? std::wstring(value, SysStringLen(value)) : L""; }
  BSTR value;
};

class IeAppServer : public ::testing::Test {
 protected:
  // OLE is started in SetUp so every test runs on an initialized apartment. An ASSERT here ends
  // the test before its body runs.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
  void TearDown() override {
    // Only top-level windows are listed. Children go with their parents, and all windows are
    // destroyed before OLE is shut down.
    for (HWND window : windows_) DestroyWindow(window);
    OleUninitialize();
  }

  HWND MakeWindow(const wchar_t* cls, const wchar_t* title, HWND parent) {
    HWND window = CreateWindowExW(0, cls, title, parent ? WS_CHILD : WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, parent,
                                  nullptr, nullptr, nullptr);
    if (!parent) windows_.push_back(window);
    return window;
  }
  // Window handles reach the server as longs, so the pointer-sized handle is narrowed through
  // intptr_t.
  static long Long(HWND window) { return static_cast<long>(reinterpret_cast<std::intptr_t>(window)); }
  static win::Variant Handle(HWND window) { return win::Variant::FromLong(Long(window)); }

  // A form without a description yields an empty text, which makes Field return -1.
  static std::wstring Describe(HWND form) { return controls::DescribeForm(form).value_or(L""); }
  // A number field of the form's description line.
  static long Field(HWND form, const std::wstring& name) {
    const std::wstring text = Describe(form);
    const size_t at = text.find(L"\"" + name + L"\":");
    if (at == std::wstring::npos) return -1;
    // The skip of name.size() + 3 passes the opening quote, the name, the closing quote and the
    // colon. For example, with "hostWindow":1234 found at index at, the name has 10 letters, so at
    // + 13 lands on the 1. stol stops at the first character after the digits.
    return std::stol(text.substr(at + name.size() + 3));
  }

  std::vector<HWND> windows_;
};

TEST_F(IeAppServer, TwoObjectsShareOneFormAndLoadieAfterUnloadLoadsAFreshUndockedOne) {
  HWND first = MakeWindow(L"STATIC", L"host 1", nullptr);
  HWND second = MakeWindow(L"STATIC", L"host 2", nullptr);
  auto a = win::Dispatch::Create(kProgId);
  auto b = win::Dispatch::Create(kProgId);
  // A chat handle of 0 and an empty name are shared by both calls.
  win::Variant chat = win::Variant::FromLong(0), name = win::Variant::FromText(L"");

  win::Variant h1 = Handle(first), h2 = Handle(second);
  a.Call(L"LoadMod", h1, chat, name);
  ASSERT_EQ(controls::FindForms(first).size(), 1u);
  const HWND form = controls::FindForms(first).front();
  // The second object's LoadMod moves the one existing form to the second host instead of making
  // another form.
  b.Call(L"LoadMod", h2, chat, name);
  EXPECT_TRUE(controls::FindForms(first).empty());
  ASSERT_EQ(controls::FindForms(second).size(), 1u);
  EXPECT_EQ(controls::FindForms(second).front(), form);
  // The description records the handle of the host the form now sits in.
  EXPECT_EQ(Field(form, L"hostWindow"), Long(second));

  // Unloading through b destroys the form that a also loaded.
  b.Call(L"UnloadMod");
  EXPECT_FALSE(IsWindow(form));
  win::Variant address = win::Variant::FromText(L"http://127.0.0.1:9/");
  // After the unload, Loadie through a must not dock a form into either old host.
  a.Call(L"Loadie", address);
  EXPECT_TRUE(controls::FindForms(first).empty());
  EXPECT_TRUE(controls::FindForms(second).empty());
  a.Call(L"UnloadMod");
}

TEST_F(IeAppServer, VtableMembersHandBackTheNameAndEmptyTexts) {
  win::ComPtr<webdesk::IeAppInterface> app;
  // The interface is created directly so its members are called through the vtable, with raw out
  // parameters.
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(webdesk::kClassId, nullptr, CLSCTX_INPROC_SERVER, webdesk::kInterfaceId,
                                         app.PutVoid())));
  HWND host = MakeWindow(L"STATIC", L"host", nullptr);
  long chat = 0;
  InOutText name(L"");  // the library folder itself: nothing is created
  win::Bstr result;
  ASSERT_EQ(app->LoadMod(Long(host), &chat, &name.value, result.Put()), S_OK);
  EXPECT_EQ(result.Text(), L"");
  // An accepted name comes back unchanged.
  EXPECT_EQ(name.Text(), L"");

  win::Variant moved;
  // MoveMod's out variant stays VT_EMPTY.
  EXPECT_EQ(app->MoveMod(12000, 9000, moved.Get()), S_OK);
  EXPECT_EQ(moved.Type(), VT_EMPTY);
  const HWND form = controls::FindForms(host).front();
  RECT place{};
  GetWindowRect(form, &place);
  // The screen rectangle is read as two POINTs and mapped into the host's client coordinates, so a
  // form docked at the host's corner reads 0,0.
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.left, 0);
  EXPECT_EQ(place.top, 0);

  win::Bstr url(L"http://127.0.0.1:9/");
  EXPECT_EQ(app->Loadie(url.Get(), result.Put()), S_OK);
  EXPECT_EQ(result.Text(), L"");

  // An unusable account name: a failed call that says why, the name already replaced.
  InOutText unsafe(L"..\\x:y");
  const HRESULT hr = app->LoadMod(Long(host), &chat, &unsafe.value, result.Put());
  EXPECT_TRUE(FAILED(hr));
  // The call fails, yet the ':' has already been rewritten to '=' in the caller's text.
  EXPECT_EQ(unsafe.Text(), L"..\\x=y");
  win::ComPtr<IErrorInfo> info;
  // GetErrorInfo returns S_OK only when an error object was set on this thread, so the server must
  // have set one for this failure.
  ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
  win::Bstr description;
  info->GetDescription(description.Put());
  EXPECT_NE(description.Text().find(L"cannot name a folder"), std::wstring::npos) << description.Text();
  EXPECT_EQ(app->UnloadMod(), S_OK);
}

// The names in the server's folder (where account folders are made).
std::set<std::wstring> FolderEntries() {
  wchar_t path[MAX_PATH] = {};
  // The folder is taken from wherever WebDesk.dll is loaded, and the pattern is that folder
  // followed by *.
  GetModuleFileNameW(GetModuleHandleW(L"WebDesk.dll"), path, MAX_PATH);
  std::wstring pattern(path);
  pattern = pattern.substr(0, pattern.find_last_of(L"\\/") + 1) + L"*";
  std::set<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  // A failed search gives an empty set, which the calling test treats as a failure.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.insert(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

TEST_F(IeAppServer, AccountNamesThatNameDevicesAreRefusedBeforeAnythingIsMade) {
  win::ComPtr<webdesk::IeAppInterface> app;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(webdesk::kClassId, nullptr, CLSCTX_INPROC_SERVER, webdesk::kInterfaceId,
                                         app.PutVoid())));
  HWND host = MakeWindow(L"STATIC", L"host", nullptr);
  // The folder is listed before and after the calls, so that any file or folder a refused name
  // created would show as a difference.
  const std::set<std::wstring> before = FolderEntries();
  ASSERT_FALSE(before.empty());
  // The names cover superscript digits, names with extensions, mixed case, CONIN$ and CONOUT$, and
  // COM0.
  for (const wchar_t* device : {L"COM¹", L"LPT²", L"com³.txt", L"CONIN$", L"CONOUT$", L"CON.txt", L"nul.log",
                                L"COM0", L"lpt1.x"}) {
    long chat = 0;
    InOutText name(device);
    win::Bstr result;
    EXPECT_TRUE(FAILED(app->LoadMod(Long(host), &chat, &name.value, result.Put()))) << device;
    EXPECT_TRUE(controls::FindForms(host).empty()) << device;
  }
  EXPECT_EQ(FolderEntries(), before);
}

TEST_F(IeAppServer, ByReferenceArgumentsAreFollowedOneLevelOnly) {
  auto app = win::Dispatch::Create(kProgId);
  IDispatch* dispatch = app.Get();
  // width is placed in rgvarg[1], which is the first argument, because DISPPARAMS lists arguments
  // from last to first. argError is preset to 99 so the test can tell whether the server wrote it.
  const auto moveMod = [&](VARIANT& width, UINT& argError) {
    VARIANT height;
    VariantInit(&height);
    height.vt = VT_I4;
    height.lVal = 9000;
    // These are plain copies of the VARIANT structs, which is enough for a VT_I4 and a
    // by-reference pointer.
    VARIANT args[2] = {height, width};  // last argument first
    DISPPARAMS params{args, nullptr, 2, 0};
    win::Variant result;
    EXCEPINFO exception{};
    argError = 99;
    return dispatch->Invoke(webdesk::kMoveModId, IID_NULL, 0, DISPATCH_METHOD, &params, result.Get(), &exception,
                            &argError);
  };

  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 12000;
  VARIANT oneLevel;
  oneLevel.vt = VT_VARIANT | VT_BYREF;
  oneLevel.pvarVal = &value;
  UINT argError = 0;
  // A single VT_VARIANT | VT_BYREF indirection is followed to the VT_I4 inside it.
  EXPECT_EQ(moveMod(oneLevel, argError), S_OK);

  VARIANT twoLevels;
  twoLevels.vt = VT_VARIANT | VT_BYREF;
  twoLevels.pvarVal = &oneLevel;
  EXPECT_EQ(moveMod(twoLevels, argError), DISP_E_TYPEMISMATCH);
  // argError holds the rgvarg index of the rejected argument, and width is at index 1.
  EXPECT_EQ(argError, 1u);

  // A variant that refers to itself: the call fails instead of following it forever.
  VARIANT self;
  self.vt = VT_VARIANT | VT_BYREF;
  self.pvarVal = &self;
  EXPECT_EQ(moveMod(self, argError), DISP_E_TYPEMISMATCH);

  VARIANT nothing;
  nothing.vt = VT_VARIANT | VT_BYREF;
  nothing.pvarVal = nullptr;
  // A by-reference variant with a null pointer is refused as well, rather than being read.
  EXPECT_EQ(moveMod(nothing, argError), DISP_E_TYPEMISMATCH);

  // The same for a text the server writes back.
  HWND host = MakeWindow(L"STATIC", L"host", nullptr);
  // The arguments are in reverse order. args[2] is the host, args[1] is the chat handle, and
  // args[0] is a Name that points at itself.
  VARIANT args[3];
  args[0].vt = VT_VARIANT | VT_BYREF;  // Name, the last argument
  args[0].pvarVal = &args[0];
  VariantInit(&args[1]);
  args[1].vt = VT_I4;
  VariantInit(&args[2]);
  args[2].vt = VT_I4;
  args[2].lVal = Long(host);
  DISPPARAMS params{args, nullptr, 3, 0};
  win::Variant result;
  EXPECT_EQ(dispatch->Invoke(webdesk::kLoadModId, IID_NULL, 0, DISPATCH_METHOD, &params, result.Get(), nullptr,
                             &argError),
            DISP_E_TYPEMISMATCH);
  // The failure comes before any form is made.
  EXPECT_TRUE(controls::FindForms(host).empty());
  app.Call(L"UnloadMod");
}

TEST_F(IeAppServer, LoadModKeepsTheChatWindowsRichEditAndKeepsItWhenThereIsNone) {
  WNDCLASSW cls{};
  cls.lpfnWndProc = DefWindowProcW;
  cls.lpszClassName = L"StandardRichEditComponent";
  // A class with this name is registered with the default window procedure, so windows of that
  // class can exist here. The result is ignored, including a failure because the class is already
  // registered.
  RegisterClassW(&cls);
  HWND chatWindow = MakeWindow(L"STATIC", L"chat", nullptr);
  HWND pane = MakeWindow(L"STATIC", L"pane", chatWindow);
  MakeWindow(L"StandardRichEditComponent", L"", pane);
  // Both candidates sit under a pane of the chat window, and the expected match is the last one
  // created.
  HWND last = MakeWindow(L"StandardRichEditComponent", L"", pane);
  HWND plainWindow = MakeWindow(L"STATIC", L"no chat", nullptr);
  HWND host = MakeWindow(L"STATIC", L"host", nullptr);

  auto app = win::Dispatch::Create(kProgId);
  win::Variant h = Handle(host), name = win::Variant::FromText(L"");
  win::Variant chat = Handle(chatWindow);
  app.Call(L"LoadMod", h, chat, name);
  const HWND form = controls::FindForms(host).front();
  EXPECT_EQ(Field(form, L"chatRichEdit"), Long(last));
  win::Variant plain = Handle(plainWindow);
  // Passing a window that has no such child leaves the previously found handle in place.
  app.Call(L"LoadMod", h, plain, name);
  EXPECT_EQ(Field(form, L"chatRichEdit"), Long(last));
  app.Call(L"UnloadMod");
}

TEST_F(IeAppServer, TheLibraryStaysLoadedWhileAScreenReaderHoldsOneOfItsButtons) {
  HWND host = MakeWindow(L"STATIC", L"host", nullptr);
  win::ComPtr<IAccessible> held;
  {
    auto app = win::Dispatch::Create(kProgId);
    win::Variant h = Handle(host), chat = win::Variant::FromLong(0), name = win::Variant::FromText(L"");
    app.Call(L"LoadMod", h, chat, name);
    HWND close = controls::FindControl(host, L"iButton2");
    ASSERT_NE(close, nullptr);
    // OBJID_CLIENT is a negative LONG, so it is cast to fit the DWORD parameter.
    ASSERT_EQ(AccessibleObjectFromWindow(close, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, held.PutVoid()),
              S_OK);
    app.Call(L"UnloadMod");
  }
  using CanUnload = HRESULT(STDAPICALLTYPE*)();
  // DllCanUnloadNow is looked up in the loaded module and called directly, without going through
  // COM.
  const FARPROC entry = GetProcAddress(GetModuleHandleW(L"WebDesk.dll"), "DllCanUnloadNow");
  const auto canUnload = reinterpret_cast<CanUnload>(reinterpret_cast<void*>(entry));
  ASSERT_NE(canUnload, nullptr);
  // S_FALSE means the held accessible object still keeps the library in use.
  EXPECT_EQ(canUnload(), S_FALSE);
  // The button is gone: the object answers with a failure, from code still loaded.
  VARIANT self;
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  win::Bstr name;
  EXPECT_TRUE(FAILED(held->get_accName(self, name.Put())));
  // Releasing the last accessible object is what allows the unload check to return S_OK.
  held.Reset();
  EXPECT_EQ(canUnload(), S_OK);
}

}  // namespace
