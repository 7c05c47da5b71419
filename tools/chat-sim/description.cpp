/*
 * Turns description lines into a flat list of window specs in line order, with each child pointing
 * at its parent by index. A stack of the still-open lines' indentations decides the nesting.
 * Fields after the second "|" are flags that set the remaining spec fields.
 */
#include "description.h"

#include <sstream>
#include <stdexcept>

namespace chatsim {
namespace {

std::vector<std::wstring> Fields(const std::wstring& text) {
  std::vector<std::wstring> fields;
  std::wistringstream reader(text);
  for (std::wstring field; std::getline(reader, field, L'|');) fields.push_back(field);
  return fields;
}

// Flags match either exactly or by prefix. An empty field, as from "Class|Text||hidden", is
// ignored, while any other unknown text throws with the line number.
void ApplyFlag(WindowSpec& shape, const std::wstring& flag, size_t lineNumber) {
  if (flag == L"hidden") shape.hidden = true;
  else if (flag == L"bottom") shape.bottom = true;
  else if (flag == L"hung") shape.answer = Answer::Hung;
  else if (flag == L"zero") shape.answer = Answer::Zero;
  else if (flag == L"fail") shape.answer = Answer::Fail;
  else if (flag == L"stall") shape.stall = true;
  else if (flag.rfind(L"stall=", 0) == 0) {
    shape.stall = true;
    shape.stallName = flag.substr(6);
  } else if (flag.rfind(L"url=", 0) == 0) shape.url = flag.substr(4);
  else if (flag.rfind(L"html=", 0) == 0) shape.html = flag.substr(5);
  else if (!flag.empty()) throw std::runtime_error("line " + std::to_string(lineNumber) + ": unknown flag");
}

}  // namespace

std::vector<WindowSpec> ParseDescription(const std::vector<std::wstring>& lines) {
  std::vector<WindowSpec> windows;
  std::vector<std::pair<size_t, int>> open;  // indentation and index of the enclosing lines
  for (size_t n = 0; n < lines.size(); ++n) {
    std::wstring line = lines[n];
    // Dropping a trailing CR lets files with CRLF line ends parse the same as LF files.
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    const size_t indent = line.find_first_not_of(L' ');
    if (indent == std::wstring::npos || line[indent] == L'#') continue;
    const std::vector<std::wstring> fields = Fields(line.substr(indent));
    WindowSpec shape;
    shape.className = fields[0];
    if (shape.className.empty()) throw std::runtime_error("line " + std::to_string(n + 1) + ": no class name");
    if (fields.size() > 1) shape.text = fields[1];
    for (size_t f = 2; f < fields.size(); ++f) ApplyFlag(shape, fields[f], n + 1);
    while (!open.empty() && open.back().first >= indent) open.pop_back();
    // After every open line indented at least this deep has been popped, the top of the stack is
    // the nearest line above with less indentation. For example, indents 0, 2, 2 give parents -1,
    // 0, 0. An indented line with nothing left on the stack has no window to nest under.
    if (indent > 0 && open.empty()) throw std::runtime_error("line " + std::to_string(n + 1) + ": indented under nothing");
    shape.parent = open.empty() ? -1 : open.back().second;
    open.emplace_back(indent, static_cast<int>(windows.size()));
    windows.push_back(std::move(shape));
  }
  return windows;
}

}  // namespace chatsim
