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
        << keyrelay::ToAnsi(c.commandLine).value_or("?");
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
      // Judged as characters: one outside the code page is no reason to refuse.
      {L"https://example.com/\U0001F600", true},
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
      {L"http://example.com/\x85next-line", false},
      {L"http://example.com/\x9b", false},
      // A quote would end the browser command's quoted argument and start new ones.
      {LR"(http://example.com/" --disable-web-security ")", false},
      {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsWebAddress(c.text), c.open) << keyrelay::ToAnsi(c.text).value_or("(outside the code page)");
  }
}

TEST(ToAnsi, RefusesTextTheCodePageCannotHold) {
  struct Case {
    std::wstring_view text;
    const char* bytes;  // nullptr: refused
  };
  const Case cases[] = {
      {L"ABC-123", "ABC-123"},
      {L"激活码", "\xBC\xA4\xBB\xEE\xC2\xEB"},
      {L"what?", "what?"},
      {L"\u00E9 \u0101", "\xA8\xA6 \xA8\xA1"},  // pinyin letters are in the code page
      {L"", ""},
      {L"https://example.com/\U0001F600", nullptr},
      {L"key \u20A9", nullptr},  // the won sign: no GBK character, and no look-alike either
      {L"Espa\u00F1a", nullptr},  // ñ has no code; a best fit would make it "n"
      {L"\uD55C", nullptr},          // a Hangul syllable
  };
  for (const Case& c : cases) {
    std::optional<std::string> bytes = keyrelay::ToAnsi(c.text);
    if (c.bytes) {
      EXPECT_EQ(bytes, std::optional<std::string>(c.bytes)) << c.bytes;
    } else {
      EXPECT_FALSE(bytes.has_value()) << "converted to " << bytes.value_or("");
    }
  }
}

}  // namespace
