#include "service_address.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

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
    if (const char* v = std::getenv("PARCELDESK_SERVICE")) saved_ = v, hadValue_ = true;
  }
  void TearDown() override { SetService(hadValue_ ? saved_.c_str() : nullptr); }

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
  SetService(" /");
  EXPECT_EQ(net::ServiceHost(), u"www.kuaidi100.com");
}

}  // namespace
