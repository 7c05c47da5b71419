// Chat window access against chat-sim windows in another process: the three controls,
// the buyer's name from the page address, the page text, and pages that do not answer.
#include <objbase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include "aliwangwang_sdk.h"
#include "bounded_call.h"
#include "chat_sim_process.h"
#include "com_error.h"
#include "sdk_mod.h"

namespace wangwang {
namespace {

using simtest::ChatSim;

class ChatWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    SdkMod() = SdkModState{};
  }
  void TearDown() override { CoUninitialize(); }

  struct Handles {
    long richEdit = -1, tabHost = -1, browser = -1;
    bool operator==(const Handles&) const = default;
  };
  Handles Gzt(long chat) {
    Handles found;
    EXPECT_EQ(sdk_.GetGzthwnd(chat, found.richEdit, found.tabHost, found.browser), 0);
    return found;
  }
  AliwangwangSDK sdk_;
};

// A chat window as the client builds it: the browser chain sits beside the FlashButton.
const std::vector<std::wstring> kChatWindow = {
    L"StandardFrame|张三 - 聊天",                                                      // 0
    L" SplitterBar|",                                                                  // 1
    L"  RichEditComponent|",                                                           // 2
    L"  TabHost|",                                                                     // 3
    L"   SuperTabCtrl|",                                                               // 4
    L" ChatPane|",                                                                     // 5
    L"  FlashButton|",                                                                 // 6
    L"  SimpleBrowser|",                                                               // 7
    L"   Shell Embedding|",                                                            // 8
    L"    Shell DocObject View|",                                                      // 9
    L"     Internet Explorer_Server||url=http://wb.example/chat?uid=cntaobao%D5%C5%C8%FD&t=1|html=<p>你好</p>",  // 10
};

TEST_F(ChatWindowTest, GetGzthwndFindsTheThreeControlsAndReturnsZero) {
  ChatSim sim(kChatWindow);
  const Handles found = Gzt(sim.Handle(0));
  EXPECT_EQ(found.richEdit, sim.Handle(2));
  EXPECT_EQ(found.tabHost, sim.Handle(3)) << "the tab control's parent";
  EXPECT_EQ(found.browser, sim.Handle(10));
}

TEST_F(ChatWindowTest, GetGzthwndKeepsTheLastHitInDepthFirstOrderAndTestsTheWholeLine) {
  ChatSim sim({
      L"Frame|chat",                        // 0
      L" Pane|",                            // 1
      L"  RichEditComponent|",              // 2
      L"  Box|",                            // 3
      L"   Static|SuperTabCtrl",            // 4: named by its text
      L" Pane|",                            // 5
      L"  MyRichEditComponent2|",           // 6: the class contains the name
      L"   Holder|",                        // 7
      L"    SuperTabCtrlEx|",               // 8
  });
  const Handles found = Gzt(sim.Handle(0));
  EXPECT_EQ(found.richEdit, sim.Handle(6));
  EXPECT_EQ(found.tabHost, sim.Handle(7));
  EXPECT_EQ(found.browser, 0);
}

TEST_F(ChatWindowTest, GetGzthwndKeepsEarlierValuesForKindsTheWalkDoesNotMeet) {
  ChatSim full(kChatWindow);
  ChatSim bare({L"Frame|empty", L" Pane|", L"  Static|text", L"Frame|other", L" SuperTabCtrl|"});
  EXPECT_EQ(Gzt(bare.Handle(0)), (Handles{0, 0, 0})) << "nothing before the first walk";
  const Handles first = Gzt(full.Handle(0));
  EXPECT_EQ(Gzt(bare.Handle(0)), first);
  const Handles mixed = Gzt(bare.Handle(3));
  EXPECT_EQ(mixed, (Handles{first.richEdit, bare.Handle(3), first.browser}));
}

TEST_F(ChatWindowTest, HandlesThatAreNoWindowsFindNothing) {
  SdkMod().RichEditWnd = 1;
  SdkMod().TabHostWnd = 2;
  SdkMod().BrowserWnd = 3;
  SdkMod().ChatUserText = u"earlier";
  // A top-level browser window would hear a request sent to every window.
  ChatSim sim({L"Internet Explorer_Server|top-level page|url=http://a/?uid=cntaobaotop&"});
  for (long handle : {0L, 0xFFFFL, 0x7ffffff0L, -1L}) {
    EXPECT_EQ(Gzt(handle), (Handles{1, 2, 3})) << handle;
    EXPECT_EQ(sdk_.GetUserName(handle), L"earlier") << handle;
    EXPECT_EQ(sdk_.GetIeStr(handle), L"\r\n") << handle;
  }
  EXPECT_TRUE(sim.Asked().empty());
}

TEST_F(ChatWindowTest, ABrokenChainBelowAFlashButtonGivesNoBrowser) {
  // A top-level browser view elsewhere on the desktop must not be taken for the chat's.
  ChatSim sim({
      L"Frame|chat one",                            // 0: no Shell Embedding
      L" Pane|",                                    // 1
      L"  FlashButton|",                            // 2
      L"  SimpleBrowser|",                          // 3
      L"   Other|",                                 // 4
      L"Frame|chat two",                            // 5: no SimpleBrowser at all
      L" FlashButton|",                             // 6
      L"Frame|chat three",                          // 7: a whole chain, then a broken one
      L" Pane|",                                    // 8
      L"  FlashButton|",                            // 9
      L"  SimpleBrowser|",                          // 10
      L"   Shell Embedding|",                       // 11
      L"    Shell DocObject View|",                 // 12
      L"     Internet Explorer_Server|",            // 13
      L" Pane|",                                    // 14
      L"  FlashButton|",                            // 15
      L"Shell DocObject View|decoy",                // 16
      L" Internet Explorer_Server|",                // 17
      L"Shell Embedding|decoy",                     // 18
      L" Shell DocObject View|",                    // 19
      L"  Internet Explorer_Server|",               // 20
  });
  for (size_t chat : {0u, 5u, 7u}) {
    SdkMod().BrowserWnd = 12345;
    EXPECT_EQ(Gzt(sim.Handle(chat)).browser, 0) << "chat window " << chat;
  }
}

struct NameCase {
  const char* what;
  std::vector<std::wstring> windows;  // the first line is the chat window
  std::wstring name;
  std::vector<size_t> asked;  // the lines whose document is requested, once each
};

std::vector<std::wstring> Page(const std::wstring& url) {
  return {L"Frame|chat", L" Pane|", L"  Internet Explorer_Server||url=" + url};
}

TEST_F(ChatWindowTest, GetUserNameReadsTheBuyerFromThePageAddress) {
  const NameCase cases[] = {
      {"taobao name in escaped GBK", Page(L"http://wb.example/c?uid=cntaobao%D5%C5%C8%FD&t=1"), L"张三", {2}},
      {"alibaba china name", Page(L"http://wb.example/c?uid=cnalichn%C0%EEshop&t=1"), L"李shop(阿里中国站)", {2}},
      {"address without uid", Page(L"http://wb.example/c?t=1"), L"", {2}},
      {"uid as the last parameter", Page(L"http://wb.example/c?t=1&uid=cntaobao%C0%EE"), L"", {2}},
      {"default style sheet", Page(L"c.htm?cssname=default"), L"", {2}},
      {"address without a uid marker", Page(L"about:blank"), L"", {2}},
      {"no browser keeps the earlier name", {L"Frame|chat", L" Pane|", L"  Static|x"}, L"earlier", {}},
      {"hidden browser skipped",
       {L"Frame|chat", L" Pane|", L"  Internet Explorer_Server||hidden|url=http://a/?uid=cntaobaohid&", L"   Inner|",
        L"  Internet Explorer_Server||url=http://a/?uid=cntaobaoshown&"},
       L"shown",
       {4}},
      {"two in different branches: the later",
       {L"Frame|chat", L" Pane|", L"  Internet Explorer_Server||url=http://a/?uid=cntaobaofirst&", L" Pane|", L"  Box|",
        L"   Internet Explorer_Server||url=http://a/?uid=cntaobaosecond&"},
       L"second",
       {2, 5}},
      {"two in one sibling list: the first",
       {L"Frame|chat", L" Pane|", L"  Internet Explorer_Server||url=http://a/?uid=cntaobaofirst&",
        L"  Internet Explorer_Server||url=http://a/?uid=cntaobaosecond&"},
       L"first",
       {2}},
      {"no descent into a browser",
       {L"Frame|chat", L" Internet Explorer_Server||url=http://a/?uid=cntaobaoouter&",
        L"  Internet Explorer_Server||url=http://a/?uid=cntaobaoinner&"},
       L"outer",
       {1}},
      {"answer 0 is no document", {L"Frame|chat", L" Internet Explorer_Server||zero|url=x"}, L"", {1}},
      {"failed answer is no document", {L"Frame|chat", L" Internet Explorer_Server||fail|url=x"}, L"", {1}},
  };
  // All cases' chat windows in one program, each a top-level window of its own.
  std::vector<std::wstring> lines;
  std::vector<size_t> chats;
  for (const NameCase& c : cases) {
    chats.push_back(lines.size());
    lines.insert(lines.end(), c.windows.begin(), c.windows.end());
  }
  ChatSim sim(lines);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SdkMod().ChatUserText = u"earlier";
    EXPECT_EQ(sdk_.GetUserName(sim.Handle(chats[i])), cases[i].name) << cases[i].what;
    const std::vector<size_t> asked = sim.Asked();
    for (size_t line = 0; line < cases[i].windows.size(); ++line) {
      const bool expected = std::ranges::count(cases[i].asked, line) == 1;
      EXPECT_EQ(std::ranges::count(asked, chats[i] + line), expected ? 1 : 0) << cases[i].what << ", line " << line;
    }
  }
}

TEST_F(ChatWindowTest, AHungPageGivesNoDocumentAndNoHang) {
  ChatSim sim({L"Frame|chat", L" Internet Explorer_Server||hung|url=http://a/?uid=cntaobaohung&"});
  SdkMod().ChatUserText = u"earlier";
  EXPECT_EQ(sdk_.GetUserName(sim.Handle(0)), L"");
  EXPECT_FALSE(ReadChatPage(sim.Window(1), true));
}

// Calls into a page's document after it was handed over, each stalling until told.
TEST_F(ChatWindowTest, APageThatStallsAfterHandingOverItsDocumentGivesNoDocument) {
  const struct {
    const char* stall;
    bool page;  // GetIeStr, else GetUserName
  } cases[] = {
      {"stall", false},  // the first call: asking the document for an interface
      {"stall=URL", false},
      {"stall=documentElement", true},
      {"stall=innerHTML", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stall);
    ChatSim sim({L"Frame|chat", L" Internet Explorer_Server||url=http://a/?uid=cntaobaolate&|html=<p>x</p>|" +
                                    std::wstring(c.stall, c.stall + strlen(c.stall))});
    SdkMod().ChatUserText = u"earlier";
    if (c.page) {
      EXPECT_EQ(sdk_.GetIeStr(sim.Handle(1)), L"\r\n");
    } else {
      EXPECT_EQ(sdk_.GetUserName(sim.Handle(0)), L"");
    }
    // The page holds until released: the call above returned while it still held.
    EXPECT_EQ(sim.NextLine(), "stalled 1");
    sim.Tell("release");
    EXPECT_EQ(sim.NextLine(), "released 1");
    // The page answers again, and a reader is free for it.
    if (c.page) {
      EXPECT_EQ(sdk_.GetIeStr(sim.Handle(1)), L"http://a/?uid=cntaobaolate&\r\n<p>x</p>");
    } else {
      EXPECT_EQ(sdk_.GetUserName(sim.Handle(0)), L"late");
    }
  }
}

// Waits (bounded) until no page reader of earlier calls is left.
void ExpectNoOutstandingReads() {
  for (int i = 0; i < 600 && OutstandingCalls() > 0; ++i) Sleep(50);
  ASSERT_EQ(OutstandingCalls(), 0) << "page readers of earlier calls still run";
}

TEST_F(ChatWindowTest, AChatWindowWhoseThreadSleepsGivesNoDocument) {
  ChatSim sim({L"Frame|chat", L" Internet Explorer_Server||url=http://a/?uid=cntaobaoawake&"});
  sim.Tell("sleep");
  ASSERT_EQ(sim.NextLine(), "asleep");
  SdkMod().ChatUserText = u"earlier";
  EXPECT_EQ(sdk_.GetUserName(sim.Handle(0)), L"");
  EXPECT_EQ(sdk_.GetIeStr(sim.Handle(1)), L"\r\n");
  // The window's thread slept until now: both calls returned while it did.
  sim.Tell("wake");
  EXPECT_EQ(sim.NextLine(), "awake");
  ExpectNoOutstandingReads();
  EXPECT_EQ(sdk_.GetUserName(sim.Handle(0)), L"awake");
}

TEST_F(ChatWindowTest, OnlyAFewPageReadersMayBeOutstanding) {
  ExpectNoOutstandingReads();
  // Each stalled page holds its reader inside a call into its document.
  std::vector<std::unique_ptr<ChatSim>> stalled;
  for (int i = 0; i < kMaxOutstandingCalls; ++i) {
    stalled.push_back(std::make_unique<ChatSim>(std::vector<std::wstring>{
        L"Frame|chat", L" Internet Explorer_Server||stall|url=http://a/?uid=cntaobaostalled&"}));
    EXPECT_EQ(sdk_.GetIeStr(stalled.back()->Handle(1)), L"\r\n");
    EXPECT_EQ(stalled.back()->NextLine(), "stalled 1");
  }
  EXPECT_EQ(OutstandingCalls(), kMaxOutstandingCalls);
  // One more read is refused before it asks anything.
  ChatSim free({L"Frame|chat", L" Internet Explorer_Server||url=http://a/?uid=cntaobaofree&"});
  EXPECT_EQ(sdk_.GetIeStr(free.Handle(1)), L"\r\n");
  free.Tell("ping");
  EXPECT_EQ(free.NextLine(), "pong");
  EXPECT_TRUE(free.Asked().empty());
  // Released, the readers finish on their own and make room again.
  for (auto& sim : stalled) {
    sim->Tell("release");
    EXPECT_EQ(sim->NextLine(), "released 1");
  }
  ExpectNoOutstandingReads();
  EXPECT_EQ(sdk_.GetIeStr(free.Handle(1)), L"http://a/?uid=cntaobaofree&\r\n");
}

// What another thread sends to a window of the calling thread while it waits for a
// page is answered during the wait, as during a plain SendMessage: its sender is not
// held until the call is over.
bool g_inCall = false;
int g_answeredInCall = -1;  // -1: not answered yet

LRESULT CALLBACK Receiver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return DefWindowProcW(window, message, wParam, lParam);
  g_answeredInCall = g_inCall ? 1 : 0;
  return 1;
}

TEST_F(ChatWindowTest, WhileWaitingForAPageTheCallerAnswersMessagesSentToItsWindows) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Receiver;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"WangwangTestReceiver";
  RegisterClassW(&windowClass);
  HWND receiver = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
  ASSERT_TRUE(receiver);
  ChatSim sim({L"Frame|chat", L" Internet Explorer_Server||url=http://a/?uid=cntaobaox&"});
  sim.Tell("sleep");
  ASSERT_EQ(sim.NextLine(), "asleep");
  g_answeredInCall = -1;
  std::thread sender([receiver] { SendMessageW(receiver, WM_APP, 0, 0); });
  // The message waits for this thread before the call starts.
  for (int i = 0; i < 1000 && !(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE); ++i) Sleep(10);
  g_inCall = true;
  EXPECT_EQ(sdk_.GetUserName(sim.Handle(0)), L"");
  g_inCall = false;
  MSG message;
  while (g_answeredInCall < 0) {
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    Sleep(10);
  }
  sender.join();
  EXPECT_EQ(g_answeredInCall, 1) << "answered only after the call";
  sim.Tell("wake");
  EXPECT_EQ(sim.NextLine(), "awake");
  DestroyWindow(receiver);
}

TEST_F(ChatWindowTest, BadEscapesInTheBuyerNameAreATypeMismatchAndLeaveNoName) {
  ChatSim sim({L"Frame|chat", L" Internet Explorer_Server||url=http://a/?uid=cntaobao%G0&", L"Frame|no page"});
  SdkMod().ChatUserText = u"earlier";
  try {
    sdk_.GetUserName(sim.Handle(0));
    ADD_FAILURE() << "no error";
  } catch (const win::ComError& error) {
    EXPECT_EQ(error.Code(), kTypeMismatch);
    EXPECT_EQ(error.Description(), L"类型不匹配");
  }
  // A walk that meets no page gives the name kept from the last one: none, not the
  // address that failed.
  EXPECT_EQ(sdk_.GetUserName(sim.Handle(2)), L"");
}

TEST_F(ChatWindowTest, GetIeStrGivesAddressCrLfAndTheInnerHtml) {
  ChatSim sim({L"Frame|chat",
               L" Internet Explorer_Server||url=http://a/?uid=cntaobao%C0%EE&|html=<div>你好</div>\t<br>",
               L" Internet Explorer_Server||zero", L" Internet Explorer_Server||url=about:blank"});
  EXPECT_EQ(sdk_.GetIeStr(sim.Handle(1)), L"http://a/?uid=cntaobao%C0%EE&\r\n<div>你好</div>\t<br>");
  EXPECT_EQ(sdk_.GetIeStr(sim.Handle(2)), L"\r\n") << "no document";
  EXPECT_EQ(sdk_.GetIeStr(sim.Handle(3)), L"about:blank\r\n");
  EXPECT_EQ(sdk_.GetIeStr(0), L"\r\n");
}

}  // namespace
}  // namespace wangwang
