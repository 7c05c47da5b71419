// Process and top-level window discovery against chat-sim processes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "aliwangwang_sdk.h"
#include "chat_sim_process.h"
#include "com_error.h"
#include "sdk_lines.h"
#include "sdk_mod.h"
#include "text_convert.h"
#include "variant.h"

namespace wangwang {
namespace {

using simtest::ChatSim;

std::set<std::wstring> Ids(const std::wstring& list) {
  std::set<std::wstring> ids;
  size_t start = 0;
  for (size_t slash; (slash = list.find(L'/', start)) != std::wstring::npos; start = slash + 1) {
    ids.insert(list.substr(start, slash - start));
  }
  EXPECT_EQ(start, list.size()) << "every id ends in \"/\": " << list.size();
  return ids;
}

void ExpectTypeMismatch(const std::function<void()>& call) {
  try {
    call();
    ADD_FAILURE() << "no error";
  } catch (const win::ComError& error) {
    EXPECT_EQ(error.Code(), kTypeMismatch);
    EXPECT_EQ(error.Description(), L"类型不匹配");
  }
}

TEST(ProcessToPid, FindsEveryProcessOfTheExecutableByItsNameAlone) {
  // A name of this test's own, so chat-sim programs of other tests do not count.
  const std::wstring name = L"wwchat" + std::to_wstring(GetCurrentProcessId());
  ChatSim first({L"Top|one"}, name + L".exe");
  ChatSim second({L"Top|two"}, name + L".exe");
  const std::set<std::wstring> both{std::to_wstring(first.Pid()), std::to_wstring(second.Pid())};

  struct Case {
    std::wstring name;
    std::set<std::wstring> ids;
  };
  std::wstring upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), towupper);
  const Case cases[] = {
      {name, both},
      {upper, both},
      {L"  " + name, both},
      {name + L".exe", {}},
      {name + L" ", {}},
      {name + L"x", {}},
      {L"", {}},
  };
  AliwangwangSDK sdk;
  for (const Case& c : cases) {
    EXPECT_EQ(Ids(sdk.ProcessToPid(c.name)), c.ids) << "name \"" << win::ToUtf8(c.name) << "\"";
  }
  EXPECT_EQ(sdk.ProcessToPid(name + L".exe"), L"");
}

// The rearmost top-level window of a process, found from the back of the z-order.
HWND RearmostOf(DWORD pid) {
  for (HWND window = GetWindow(GetTopWindow(nullptr), GW_HWNDLAST); window; window = GetWindow(window, GW_HWNDPREV)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == pid) return window;
  }
  return nullptr;
}

std::wstring Line(HWND window, const std::u16string& title) {
  return win::Wide(MatchLine(static_cast<long>(reinterpret_cast<intptr_t>(window)), TitleField(title)));
}

// One chat-sim serves the whole suite: the searches only read its windows.
class GetAllhwndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sim_ = new ChatSim({L"Frame|客服中心 - 张三|bottom", L"Frame|工作台 - ABC", std::wstring(L"Frame|") + std::wstring(150, L'x'),
                        L"Frame|" + std::wstring(60, L'汉')});
  }
  static void TearDownTestSuite() {
    delete sim_;
    sim_ = nullptr;
  }
  static ChatSim* sim_;
  AliwangwangSDK sdk_;
};

ChatSim* GetAllhwndTest::sim_ = nullptr;

TEST_F(GetAllhwndTest, FindsTheWindowWhoseTitleContainsTheFragment) {
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"张三"), Line(sim_->Window(0), u"客服中心 - 张三"));
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"工作台"), Line(sim_->Window(1), u"工作台 - ABC"));
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"abc"), L"") << "the fragment is case-sensitive";
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"李四"), L"");
  EXPECT_EQ(SdkMod().MatchLine, u"");
  EXPECT_EQ(SdkMod().MatchTitle, u"李四");
}

// Of several windows whose titles hold the fragment, the one furthest back wins; an
// empty fragment takes any window, the process's own helper windows too.
TEST_F(GetAllhwndTest, TheRearmostMatchingWindowWins) {
  // Windows created by other tests or other programs can restack the desktop; put the
  // first window at the back again so the order this test relies on holds.
  SetWindowPos(sim_->Window(0), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const HWND rearmost = RearmostOf(sim_->Pid());
  ASSERT_NE(rearmost, nullptr);
  wchar_t title[64] = {};
  GetWindowTextW(rearmost, title, 64);
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L""), Line(rearmost, win::U16(title)));

  bool frontFirst = false;
  for (HWND window = GetTopWindow(nullptr); window && window != sim_->Window(0); window = GetWindow(window, GW_HWNDNEXT))
    frontFirst = frontFirst || window == sim_->Window(1);
  ASSERT_TRUE(frontFirst) << "the window sent to the back stands behind the other";
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L" - "), Line(sim_->Window(0), u"客服中心 - 张三"));
}

TEST_F(GetAllhwndTest, APidAsNumberOrDigitTextFindsTheSameWindow) {
  const std::wstring expected = Line(sim_->Window(1), u"工作台 - ABC");
  const std::wstring digits = std::to_wstring(sim_->Pid());
  win::Variant real;
  real.Get()->vt = VT_R8;
  real.Get()->dblVal = sim_->Pid();
  EXPECT_EQ(sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"工作台"), expected);
  EXPECT_EQ(sdk_.GetAllhwnd(digits, L"工作台"), expected);
  EXPECT_EQ(sdk_.GetAllhwnd(L" " + digits + L" ", L"工作台"), expected);
  EXPECT_EQ(sdk_.GetAllhwnd(*real.Get(), L"工作台"), expected);
}

TEST_F(GetAllhwndTest, TheTitleFieldIs255CharactersOfAtMost99Bytes) {
  const std::wstring latin = sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"xxxx");
  const std::wstring wide = sdk_.GetAllhwnd(static_cast<long>(sim_->Pid()), L"汉汉");
  for (const std::wstring& line : {latin, wide}) {
    const size_t at = line.find(L"  标题:");
    ASSERT_NE(at, std::wstring::npos) << win::ToUtf8(line);
    EXPECT_EQ(line.size() - at - 5, 255u);
  }
  EXPECT_EQ(latin, Line(sim_->Window(2), std::u16string(99, u'x')));
  // 49 characters of two bytes; the half of the fiftieth that fits is dropped.
  EXPECT_EQ(wide, Line(sim_->Window(3), std::u16string(49, u'汉')));
}

TEST_F(GetAllhwndTest, APidThatIsNoNumberIsATypeMismatch) {
  win::Variant null;
  null.Get()->vt = VT_NULL;
  ExpectTypeMismatch([&] { sdk_.GetAllhwnd(L"abc", L""); });
  ExpectTypeMismatch([&] { sdk_.GetAllhwnd(std::to_wstring(sim_->Pid()) + L"x", L""); });
  ExpectTypeMismatch([&] { sdk_.GetAllhwnd(L"", L""); });
  ExpectTypeMismatch([&] { sdk_.GetAllhwnd(*null.Get(), L""); });
}

TEST(GetAllhwnd, AProcessWithoutWindowsGivesEmptyText) {
  AliwangwangSDK sdk;
  EXPECT_EQ(sdk.GetAllhwnd(99999999L, L""), L"");
}

}  // namespace
}  // namespace wangwang
