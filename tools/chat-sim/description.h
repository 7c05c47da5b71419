#pragma once
// The description chat-sim builds its windows from, one window a line:
//
//   <indent>Class|Text|flag|flag...
//
// Indentation (blanks) nests a window under the nearest line above it with less; lines
// without indentation are top-level windows. Blank lines and lines starting with "#"
// are skipped. Flags:
//   hidden       created without WS_VISIBLE
//   bottom       (top-level) moved behind every other window
//   url=TEXT     the page address its document reports
//   html=TEXT    the inner HTML of its document element
//   hung         never answers the document request (blocks the program until it ends)
//   zero         answers the document request with 0
//   fail         answers the document request with a failure code
//   stall        answers the document request, then stalls on the next call into the
//                document (its thread handles nothing) until told "release"
//   stall=NAME   the same, on the first call that asks for the property NAME
// Every "Internet Explorer_Server" window answers the document request.
#include <string>
#include <vector>

namespace chatsim {

enum class Answer { Document, Hung, Zero, Fail };

struct WindowSpec {
  int parent = -1;  // index of the parent line; -1 for a top-level window
  std::wstring className;
  std::wstring text;
  bool hidden = false;
  bool bottom = false;
  std::wstring url;
  std::wstring html;
  Answer answer = Answer::Document;
  bool stall = false;
  std::wstring stallName;  // empty: the first call of any kind
};

// Throws std::runtime_error naming the line for a line it cannot read.
std::vector<WindowSpec> ParseDescription(const std::vector<std::wstring>& lines);

}  // namespace chatsim
