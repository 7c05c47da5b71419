#pragma once
// The per-account folder that WebDesk keeps beside its library: the host's account
// name, with ":" written as "=", becomes one folder name under the library's folder.
#include <optional>
#include <string>

namespace webdesk {

// The name with every ":" replaced by "=" (the form a folder name can take).
std::u16string AccountFolderName(std::u16string_view accountName);

// Why `folderName` cannot be used as one plain folder directly under the library's
// folder, or nothing when it can. The empty name stands for the library's folder
// itself and is allowed. Refused: "." and "..", path separators, drive prefixes,
// characters that folder names cannot hold, device names, names the file system would
// trim (a trailing blank or dot) and names longer than a folder name may be.
std::optional<std::u16string> UnsafeFolderReason(std::u16string_view folderName);

}  // namespace webdesk
