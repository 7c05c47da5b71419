/*
 * Table-driven tests of charset detection and decoding; each case names itself in the failure
 * message.
 */
#include "charset.h"

#include <gtest/gtest.h>

namespace {

struct DetectCase {
  const char* what;
  std::string bytes;
  bool utf8;
};

// The cases cover the short-input rule, a byte-order mark overriding bad bytes after it, sequences
// ending exactly at the end, truncated or broken sequences, and lead bytes above the four-byte
// range.
const DetectCase kDetectCases[] = {
    {"two bytes never", "\xC3\xA9", false},
    {"empty", "", false},
    {"pure ASCII", "hello", false},
    {"byte-order mark alone decides", "\xEF\xBB\xBF\xFF\xFF", true},
    {"UTF-8 Chinese", "\xE4\xB8\x8A\xE6\xB5\xB7", true},
    {"two-byte sequences", "caf\xC3\xA9!", true},
    {"four-byte sequence", "ok \xF0\x9F\x98\x80 ok", true},
    {"four-byte sequence at the very end", "ok \xF0\x9F\x98\x80", true},
    {"truncated four-byte sequence", "ok \xF0\x9F\x98", false},
    {"GB2312 Chinese", "\xC9\xCF\xBA\xA3\xCA\xD0", false},
    {"lone continuation byte", "abc\x80", false},
    {"two-byte lead as last byte", "abc\xC3", false},
    {"three-byte lead with a broken continuation", "\xE4\xB8xyz", false},
    {"five-byte lead is not UTF-8", "ab\xF8\x88\x80\x80\x80", false},
};

TEST(IsUtf8, Cases) {
  for (const auto& c : kDetectCases) {
    EXPECT_EQ(net::IsUtf8(c.bytes), c.utf8) << c.what;
  }
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::u16string text;
};

// An overlong form passes IsUtf8, which does not look for it, and the UTF-8 decoder then replaces
// it with U+FFFD.
const DecodeCase kDecodeCases[] = {
    {"UTF-8", "\xE4\xB8\x8A\xE6\xB5\xB7 ok", u"上海 ok"},
    {"UTF-8 with byte-order mark drops the mark", "\xEF\xBB\xBF\xE5\xB7\xB2\xE7\xAD\xBE\xE6\x94\xB6",
     u"已签收"},
    {"GB2312", "\xD2\xD1\xC7\xA9\xCA\xD5 ok", u"已签收 ok"},
    {"ASCII", "{\"status\":\"200\"}", u"{\"status\":\"200\"}"},
    {"four-byte UTF-8 character", "a\xF0\x9F\x98\x80z", u"a\U0001F600z"},
    {"empty", "", u""},
    {"overlong form is replaced", "ab\xC0\xAF", u"ab\uFFFD"},
};

TEST(BytesToText, Cases) {
  for (const auto& c : kDecodeCases) {
    EXPECT_EQ(net::BytesToText(c.bytes), c.text) << c.what;
  }
}

// Byte 0x80 follows the ASCII range as a lone continuation, so detection fails; the GB2312 path
// must still return text, with the leading control characters unchanged.
TEST(BytesToText, BinaryBytesNeverFail) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  const std::u16string text = net::BytesToText(bytes);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.substr(0, 3), std::u16string(u"\0\1\2", 3));
}

}  // namespace
