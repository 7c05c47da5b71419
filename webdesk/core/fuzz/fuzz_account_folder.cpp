// Random account names: a name the folder check accepts is one plain folder name (no
// separator, drive prefix, relative step or trailing blank or dot), and the ":"
// replacement leaves no ":" behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "account_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string name(size / 2, u'\0');
  for (size_t i = 0; i < name.size(); ++i) {
    name[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  const std::u16string folder = webdesk::AccountFolderName(name);
  if (folder.size() != name.size() || folder.find(u':') != std::u16string::npos) std::abort();
  if (webdesk::UnsafeFolderReason(folder)) return 0;
  if (folder.empty()) return 0;
  if (folder == u"." || folder == u".." || folder.find_first_of(u"\\/:") != std::u16string::npos) std::abort();
  if (folder.back() == u' ' || folder.back() == u'.' || folder.size() > 255) std::abort();
  for (char16_t c : folder)
    if (c < 0x20) std::abort();
  return 0;
}
