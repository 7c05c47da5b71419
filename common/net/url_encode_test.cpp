/*
 * Table tests of both encoders that contrast which ASCII each lets through. UrlEncode keeps space
 * and punctuation such as "!*'", while PercentEncodeComponent escapes everything but letters,
 * digits and "-_.~". Both turn non-ASCII into upper-case escapes of its UTF-8 bytes.
 */
#include "url_encode.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  std::u16string value, expected;
};

// In the lone-surrogate cases, 0xD83D followed by "x" is not a valid pair, so the surrogate
// becomes EF BF BD and the "x" is still read on its own.
const Case kCases[] = {
    {"Chinese, then space and ASCII unchanged", u"上海 A&B", u"%E4%B8%8A%E6%B5%B7 A%26B"},
    {"empty", u"", u""},
    {"plain ASCII passes", u"Road 12, No.3 (rear) ~_-.!*'", u"Road 12, No.3 (rear) ~_-.!*'"},
    {"parameter separators are escaped", u"a&b=c+d%e#f", u"a%26b%3Dc%2Bd%25e%23f"},
    {"two-byte UTF-8", u"é", u"%C3%A9"},
    {"full-width digit", u"\uFF11", u"%EF%BC%91"},
    {"character outside the code page", u"\u0E01", u"%E0%B8%81"},
    {"surrogate pair is one four-byte sequence", u"\U0001F600", u"%F0%9F%98%80"},
    {"lone high surrogate becomes U+FFFD", std::u16string(1, char16_t(0xD83D)) + u"x",
     u"%EF%BF%BDx"},
    {"lone low surrogate becomes U+FFFD", std::u16string(1, char16_t(0xDE00)), u"%EF%BF%BD"},
    {"control characters pass", std::u16string(u"a\tb\r\n"), u"a\tb\r\n"},
};

TEST(UrlEncode, Cases) {
  for (const auto& c : kCases) {
    EXPECT_EQ(net::UrlEncode(c.value), c.expected) << c.what;
  }
}

}  // namespace

namespace {

TEST(PercentEncodeComponent, Cases) {
  // Unlike a form encoding, the space becomes %20 here rather than "+", and "+" itself becomes
  // %2B.
  const Case cases[] = {
      {"ordinary numbers and codes pass", u"YT1234567890", u"YT1234567890"},
      {"unreserved punctuation passes", u"a-b_c.d~e", u"a-b_c.d~e"},
      {"characters that cut or change a query", u"12#34&type=x?", u"12%2334%26type%3Dx%3F"},
      {"space and plus", u"1 2+3", u"1%202%2B3"},
      {"Chinese", u"韵达", u"%E9%9F%B5%E8%BE%BE"},
      {"surrogate pair", u"\U0001F600", u"%F0%9F%98%80"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(net::PercentEncodeComponent(c.value), c.expected) << c.what;
  }
}

}  // namespace
