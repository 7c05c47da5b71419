/*
 * Checks that LoadServiceSetting takes the service address from the registry and that the
 * environment variable still wins over it. SetUp empties PARCELDESK_SERVICE, creates a key named
 * after this process under the real HKEY_CURRENT_USER, and redirects HKEY_CURRENT_USER to that
 * key. The tests' writes and the code's read of Software\ParcelDesk therefore both land inside it.
 * TearDown undoes these steps in reverse order and resets the configured address.
 */
#include "service_setting.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "owner.h"
#include "service_address.h"

namespace {

// The test's HKEY_CURRENT_USER is a key of its own, so the real settings key path is read
// without touching the user's.
class ServiceSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved so TearDown can restore it; emptied because a set variable overrides the registry
    // setting, as the last test shows.
    if (const char* v = std::getenv("PARCELDESK_SERVICE")) saved_ = v;
    _putenv_s("PARCELDESK_SERVICE", "");
    // The process id keeps test processes that run at the same time out of each other's keys.
    root_ = L"Software\\ParcelDeskTests\\ServiceSetting" + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              user_.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, user_.get()), ERROR_SUCCESS);
  }

  void TearDown() override {
    // The override must go first, so that RegDeleteTreeW removes root_ under the real
    // HKEY_CURRENT_USER rather than a path inside root_ itself.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    user_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, root_.c_str());
    _putenv_s("PARCELDESK_SERVICE", saved_.c_str());
    // Leaves no configured address for the next test.
    net::SetConfiguredServiceAddress(u"");
  }

  void SetValue(DWORD type, const void* data, DWORD size) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\ParcelDesk", L"ServiceAddress", type, data, size),
              ERROR_SUCCESS);
  }

  void SetText(const std::wstring& text) {
    SetValue(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

 private:
  std::string saved_;
  std::wstring root_;
  win::RegistryKey user_;
};

TEST_F(ServiceSetting, AValidAddressIsUsedAndAnyOtherValueLeavesTheBuiltInHost) {
  net::LoadServiceSetting();
  EXPECT_EQ(net::ServiceHost(), u"www.kuaidi100.com") << "no settings key";

  const struct {
    std::wstring text;
    std::u16string host;
  } cases[] = {
      {L"courier.example:8080", u"courier.example:8080"},
      {L"10.1.2.3", u"10.1.2.3"},
      {L"courier.example:70000", u"www.kuaidi100.com"},
      {L"not a host", u"www.kuaidi100.com"},
      {L"", u"www.kuaidi100.com"},
      {std::wstring(400, L'a'), u"www.kuaidi100.com"},
  };
  // Each case overwrites the same value. The 400-character text does not fit the 301-character
  // read buffer, so the read fails and LoadServiceSetting sets the empty address.
  for (const auto& c : cases) {
    SetText(c.text);
    net::LoadServiceSetting();
    EXPECT_EQ(net::ServiceHost(), c.host) << c.text.size();
  }

  // A value of another type is not an address.
  SetText(L"courier.example");
  // A valid address is loaded first, so the result below shows the DWORD value clearing it, not
  // just leaving the start state.
  net::LoadServiceSetting();
  const DWORD number = 8080;
  SetValue(REG_DWORD, &number, sizeof number);
  net::LoadServiceSetting();
  EXPECT_EQ(net::ServiceHost(), u"www.kuaidi100.com");
}

TEST_F(ServiceSetting, TheEnvironmentOverridesTheSetting) {
  SetText(L"courier.example:8080");
  net::LoadServiceSetting();
  // The variable is consulted at each call, so setting or emptying it takes effect without
  // reloading.
  _putenv_s("PARCELDESK_SERVICE", "127.0.0.1:9000");
  EXPECT_EQ(net::ServiceBaseUrl(), u"http://127.0.0.1:9000");
  _putenv_s("PARCELDESK_SERVICE", "");
  EXPECT_EQ(net::ServiceBaseUrl(), u"http://courier.example:8080");
}

}  // namespace
