/*
 * Checks whether a candidate folder name could leave or change the library's folder under Windows
 * naming rules, and turns account names into folder names by replacing colons. UnsafeFolderReason
 * runs its checks in a fixed order and returns the first reason that applies. It hands
 * per-character checks to IsForbiddenChar and reserved names to IsDeviceName, which uppercases
 * ASCII letters through Upper. AccountFolderName keeps the length and every other character, so
 * its result can go straight into UnsafeFolderReason.
 */
#include "account_folder.h"

#include <algorithm>
#include <array>

namespace webdesk {
namespace {

// Compared with name.size(), which counts UTF-16 code units, so 255 'x' pass and 256 are refused.
constexpr size_t kMaxFolderName = 255;

bool IsForbiddenChar(char16_t c) {
  // Refuses control characters below 0x20 and DEL. ':' is in the list too, but UnsafeFolderReason
  // reports it earlier with its own reason.
  if (c < 0x20 || c == 0x7F) return true;
  constexpr std::u16string_view kForbidden = u"<>:\"/\\|?*";
  return kForbidden.find(c) != std::u16string_view::npos;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// Names Windows opens as devices whatever folder they are in, also with an extension:
// CON, PRN, AUX, NUL, the console's CONIN$ and CONOUT$, and COM and LPT followed by a
// digit 0-9 or a superscript one, two or three.
bool IsDeviceName(std::u16string_view name) {
  // The stem ends at the first dot, so "prn.tar.gz" gives "prn" and "...a" gives an empty stem
  // that matches nothing. Trailing blanks are then trimmed, so "aux .txt" still reads as AUX.
  std::u16string stem(name.substr(0, name.find(u'.')));
  while (!stem.empty() && stem.back() == u' ') stem.pop_back();
  std::transform(stem.begin(), stem.end(), stem.begin(), Upper);
  static constexpr std::array<std::u16string_view, 6> kPlain = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$",
                                                                u"CONOUT$"};
  if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
  // Only four-character stems can be ports, so "com10" passes. Upper leaves the superscript digits
  // unchanged, so they are compared as they are.
  if (stem.size() != 4 || !(stem.starts_with(u"COM") || stem.starts_with(u"LPT"))) return false;
  const char16_t port = stem[3];
  return (port >= u'0' && port <= u'9') || port == u'\u00B9' || port == u'\u00B2' || port == u'\u00B3';
}

}  // namespace

std::u16string AccountFolderName(std::u16string_view accountName) {
  std::u16string name(accountName);
  std::replace(name.begin(), name.end(), u':', u'=');
  return name;
}

std::optional<std::u16string> UnsafeFolderReason(std::u16string_view name) {
  if (name.empty()) return std::nullopt;
  // This runs before the trailing-dot test, so "." and ".." get this reason rather than the
  // trailing-dot one.
  if (name == u"." || name == u"..") return u"the name refers to a folder by a relative path";
  if (name.find_first_of(u"\\/") != std::u16string_view::npos) return u"the name contains a path separator";
  if (name.find(u':') != std::u16string_view::npos) return u"the name contains a drive or stream separator";
  if (std::any_of(name.begin(), name.end(), IsForbiddenChar)) {
    return u"the name contains a character that folder names cannot hold";
  }
  if (name.back() == u' ' || name.back() == u'.') {
    return u"the name ends in a blank or a dot, which the file system drops";
  }
  if (IsDeviceName(name)) return u"the name is a device name";
  if (name.size() > kMaxFolderName) return u"the name is longer than a folder name may be";
  return std::nullopt;
}

}  // namespace webdesk
