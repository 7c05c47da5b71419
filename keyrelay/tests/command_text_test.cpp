// The command-line text and the web-address rule, as tables.
#include <gtest/gtest.h>

#include "command_text.h"
#include "key_relay.h"

namespace {

using keyrelay::CommandText;
using keyrelay::IsWebAddress;

TEST(CommandText, IsEverythingAfterTheProgramNameUnchanged) {
  struct Case {
    std::wstring_view commandLine;
    std::wstring_view text;
  };
  const Case cases[] = {
      {LR"("C:\a b\KeyRelay.exe" ABC-123)", L"ABC-123"},
      {LR"(C:\KeyRelay.exe ABC-123)", L"ABC-123"},
      {L"KeyRelay.exe \t  激活码 ABC-123", L"激活码 ABC-123"},
      // Quotes, inner and trailing blanks are part of the text.
      {LR"("KeyRelay.exe"  say "hello  world"  'x'  )", LR"(say "hello  world"  'x'  )"},
      {LR"("KeyRelay.exe""quoted")", LR"("quoted")"},
      {LR"(KeyRelay.exe "unclosed)", LR"("unclosed)"},
      {L"KeyRelay.exe", L""},
      {L"KeyRelay.exe   ", L""},
      {LR"("KeyRelay.exe)", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandText(c.commandLine), c.text)
        << "command line of " << c.commandLine.size() << " characters: "
        << keyrelay::ToAnsi(c.commandLine);
  }
}

TEST(IsWebAddress, OpensOnlyPlainHttpAndHttpsAddresses) {
  struct Case {
    std::wstring_view text;
    bool open;
  };
  const Case cases[] = {
      {L"http://example.com/", true},
      {L"https://example.com/activate?key=ABC-123&x=1", true},
      {L"HTTPS://Example.COM/", true},
      {L"hTtP://example.com/a b", true},
      {L"https://例子.中国/激活码", true},
      {LR"(C:\Windows\System32\cmd.exe)", false},
      {L"cmd.exe /c calc", false},
      {L"file:///C:/Windows/System32/cmd.exe", false},
      {L"ms-settings:display", false},
      {L"mailto:a@example.com", false},
      {L"javascript:alert(1)", false},
      {L"ftp://example.com/", false},
      {L"http:/example.com", false},
      {L"https:example.com", false},
      {L" http://example.com/", false},
      {L"xhttp://example.com/", false},
      {L"http://example.com/\r\nInjected: 1", false},
      {L"http://example.com/\tx", false},
      {L"http://example.com/\x7f", false},
      // A quote would end the browser command's quoted argument and start new ones.
      {LR"(http://example.com/" --disable-web-security ")", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebAddress(keyrelay::ToAnsi(c.text)), c.open) << keyrelay::ToAnsi(c.text);
  }
}

}  // namespace
