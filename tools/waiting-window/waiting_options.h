#pragma once
// The waiting-window stand-in's command line.
#include <optional>
#include <string>
#include <vector>

namespace waiting {

struct Box {
  std::wstring className;  // registered as an edit box under this name
  std::wstring text;       // what the box holds at the start
};

struct Options {
  std::wstring formClass = L"ThunderRT6FormDC";
  std::wstring title = L"特殊授权等待中";
  int windows = 1;         // identical waiting windows, each with all the boxes
  std::vector<Box> boxes;  // children, in creation order
};

// Parses "--class NAME", "--title TEXT", "--windows N" and any number of
// "--box CLASS[=TEXT]"; nullopt on anything else.
std::optional<Options> ParseOptions(const std::vector<std::wstring>& args);

}  // namespace waiting
