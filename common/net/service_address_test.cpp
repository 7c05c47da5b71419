/*
 * Tests how the service host is chosen and which texts count as addresses: the PARCELDESK_SERVICE
 * variable wins, then the address set from the user's settings, then the built-in host. Both the
 * variable and the configured address are process-wide state that ServiceHost reads on every call.
 * The fixture therefore saves the variable before each test, restores it afterwards and clears the
 * configured address, so no test sees another's leftovers.
 */
#include "service_address.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

// Null means unset. On Windows, _putenv_s with an empty value removes the variable, so null and ""
// both leave it unset there.
void SetService(const char* value) {
#ifdef _WIN32
  _putenv_s("PARCELDESK_SERVICE", value ? value : "");
#else
  if (value) {
    setenv("PARCELDESK_SERVICE", value, 1);
  } else {
    unsetenv("PARCELDESK_SERVICE");
  }
#endif
}

class ServiceAddress : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only a variable that exists is recorded, so TearDown can tell "was unset" from "was set"
    // when restoring.
    if (const char* v = std::getenv("PARCELDESK_SERVICE")) saved_ = v, hadValue_ = true;
  }
  void TearDown() override {
    SetService(hadValue_ ? saved_.c_str() : nullptr);
    // The configured address is a single static shared by every test in the process, so it is
    // reset here.
    net::SetConfiguredServiceAddress(u"");
  }

 private:
  std::string saved_;
  bool hadValue_ = false;
};

TEST_F(ServiceAddress, OverrideAndBuiltInHost) {
  SetService("127.0.0.1:8080");
  EXPECT_EQ(net::ServiceBaseUrl(), u"http://127.0.0.1:8080");
  SetService("courier.test");
  EXPECT_EQ(net::ServiceHost(), u"courier.test");
  SetService(nullptr);
  EXPECT_EQ(net::ServiceHost(), u"www.kuaidi100.com");
  // Both characters are dropped by ServiceHost's filter (a space is not above 0x20, and "/" is
  // excluded), which leaves an empty host and falls back to the built-in one.
  SetService(" /");
  EXPECT_EQ(net::ServiceHost(), u"www.kuaidi100.com");
}

TEST_F(ServiceAddress, TheEnvironmentOverridesTheSettingWhichOverridesTheBuiltInHost) {
  SetService(nullptr);
  // The setting takes effect only while the variable is unset; setting it on the next lines
  // overrides the setting.
  net::SetConfiguredServiceAddress(u"courier.example:8080");
  EXPECT_EQ(net::ServiceBaseUrl(), u"http://courier.example:8080");
  SetService("127.0.0.1:9000");
  EXPECT_EQ(net::ServiceHost(), u"127.0.0.1:9000");
  SetService(nullptr);
  net::SetConfiguredServiceAddress(u"");
  EXPECT_EQ(net::ServiceHost(), u"www.kuaidi100.com");
}

TEST_F(ServiceAddress, AnInvalidSettingLeavesTheBuiltInHost) {
  SetService(nullptr);
  // 63 characters is the longest label allowed; the "a.cn" case below adds one and must be
  // rejected.
  const std::u16string longest(63, u'a');
  const struct {
    std::u16string text;
    bool valid;
  } cases[] = {
      {u"localhost", true},
      {u"courier.example", true},
      {u"my-courier.example.cn:80", true},
      {u"10.0.0.1:65535", true},
      {u"127.0.0.1:1", true},
      {longest + u".cn", true},
      {longest + u"a.cn", false},  // a label over 63 characters
      {u"courier.example:0", false},
      {u"courier.example:65536", false},
      {u"courier.example:99999999", false},
      {u"courier.example:080", false},
      {u"courier.example:", false},
      {u":8080", false},
      {u"courier.example:80:81", false},
      {u"courier.example:8o", false},
      {u"-courier.example", false},
      {u"courier-.example", false},
      {u"courier..example", false},
      {u"courier.example.", false},
      {u"courier example", false},
      {u"courier.example/path", false},
      {u"http://courier.example", false},
      {u"user@courier.example", false},
      {u"快递.example", false},
      {u"256.1.1.1", false},
      {u"1.2.3", false},
      {u"1.2.3.4.5", false},
      {u"01.2.3.4", false},
      {u"12345", false},
      {u"", false},
  };
  for (const auto& c : cases) {
    const std::string shown(c.text.begin(), c.text.end());
    // Each case is checked twice: ValidServiceAddress returns the text or empty, and once set,
    // ServiceHost shows the text or falls back to the built-in host.
    EXPECT_EQ(net::ValidServiceAddress(c.text), c.valid ? c.text : u"") << shown;
    net::SetConfiguredServiceAddress(c.text);
    EXPECT_EQ(net::ServiceHost(), c.valid ? c.text : u"www.kuaidi100.com") << shown;
  }
  // A host name of the longest length DNS carries, and one character more.
  std::u16string host = longest + u"." + longest + u"." + longest + u"." + std::u16string(61, u'b');
  // 3 labels of 63, 3 dots and 61 characters make 189 + 3 + 61 = 253, exactly kMaxHostLength.
  ASSERT_EQ(host.size(), 253u);
  EXPECT_EQ(net::ValidServiceAddress(host), host);
  EXPECT_EQ(net::ValidServiceAddress(host + u"b"), u"");
}

}  // namespace
