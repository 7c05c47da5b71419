/*
 * Reads the waiting-window tool's arguments as name-value pairs into Options, keeps the defaults
 * for names left out, and gives nullopt for an unknown name, a missing value or a bad value.
 */
#include "waiting_options.h"

namespace waiting {

std::optional<Options> ParseOptions(const std::vector<std::wstring>& args) {
  Options options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::wstring& name = args[i];
    // A name with no value after it, such as a trailing "--title", fails the whole parse.
    if (i + 1 >= args.size()) return std::nullopt;
    const std::wstring& value = args[++i];
    if (name == L"--class" && !value.empty()) {
      options.formClass = value;
    } else if (name == L"--title") {
      options.title = value;
    } else if (name == L"--windows") {
      if (value.size() != 1 || value[0] < L'1' || value[0] > L'9') return std::nullopt;
      options.windows = value[0] - L'0';
    } else if (name == L"--box") {
      size_t equals = value.find(L'=');
      Box box{value.substr(0, equals), equals == std::wstring::npos ? L"" : value.substr(equals + 1)};
      if (box.className.empty()) return std::nullopt;
      options.boxes.push_back(box);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace waiting
