// The whole path a staff tool takes, across processes: the client's process by name,
// its chat window by title, the window's controls, the buyer and the page.
#include <objbase.h>

#include <gtest/gtest.h>

#include "aliwangwang_sdk.h"
#include "chat_sim_process.h"

namespace wangwang {
namespace {

// COM is set up for this thread first, and the inner block makes sure the SDK object and the
// simulated client are gone before CoUninitialize runs at the end.
TEST(AliwangwangSDK, FromProcessNameToBuyerAndPage) {
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  {
    // The executable name carries this process's id, so no other running process can match the
    // name looked up below.
    const std::wstring exe = L"wwclient" + std::to_wstring(GetCurrentProcessId());
    // The checks below take client.Handle(i) as the window built from entry i of this list,
    // counting from 0: 1 is the chat frame, 3 the rich edit, 4 the tab host and 11 the browser
    // server.
    simtest::ChatSim client(
        {
            L"StandardFrame|阿里旺旺 - 主窗口",
            L"StandardFrame|张三 - 接待中",
            L" SplitterBar|",
            L"  RichEditComponent|",
            L"  TabHost|",
            L"   SuperTabCtrl|",
            L" ChatPane|",
            L"  FlashButton|",
            L"  SimpleBrowser|",
            L"   Shell Embedding|",
            L"    Shell DocObject View|",
            L"     Internet Explorer_Server||url=http://wb.example/chat?uid=cntaobao%D5%C5%C8%FD&site=0|"
            L"html=<div class=\"msg\">请问几时发货?</div>",
        },
        exe + L".exe");
    AliwangwangSDK sdk;

    const std::wstring pids = sdk.ProcessToPid(exe);
    // ProcessToPid answers each matching id followed by '/'; exactly one match is expected here.
    ASSERT_EQ(pids, std::to_wstring(client.Pid()) + L"/");
    const std::wstring pid = pids.substr(0, pids.find(L'/'));

    const std::wstring line = sdk.GetAllhwnd(pid, L"接待中");
    // rfind at position 0 tests for the prefix, whose three characters substr(3) then skips to
    // reach the number.
    ASSERT_EQ(line.rfind(L"句柄:", 0), 0u) << "empty or malformed line";
    const long chat = std::stol(line.substr(3));
    EXPECT_EQ(chat, client.Handle(1));

    long richEdit = 0, tabHost = 0, browser = 0;
    EXPECT_EQ(sdk.GetGzthwnd(chat, richEdit, tabHost, browser), 0);
    EXPECT_EQ(richEdit, client.Handle(3));
    EXPECT_EQ(tabHost, client.Handle(4));
    EXPECT_EQ(browser, client.Handle(11));

    EXPECT_EQ(sdk.GetUserName(chat), L"张三");
    // The browser's text comes back as its URL and its HTML joined by CRLF.
    EXPECT_EQ(sdk.GetIeStr(browser),
              L"http://wb.example/chat?uid=cntaobao%D5%C5%C8%FD&site=0\r\n<div class=\"msg\">请问几时发货?</div>");
  }
  CoUninitialize();
}

}  // namespace
}  // namespace wangwang
