// The top-level window of one process whose title contains a fragment.
#include <exception>

#include "sdk_error.h"
#include "sdk_lines.h"
#include "sdk_mod.h"

namespace wangwang {
namespace {

// A pid is compared as a number: numbers serve as they are, texts only as decimal digits.
double PidValue(const VARIANT& pid) {
  const VARIANT* value = &pid;
  while (value->vt == (VT_VARIANT | VT_BYREF) && value->pvarVal) value = value->pvarVal;
  if (value->vt == VT_BSTR || value->vt == (VT_BSTR | VT_BYREF)) {
    const BSTR text = value->vt == VT_BSTR ? value->bstrVal : *value->pbstrVal;
    const auto* start = reinterpret_cast<const char16_t*>(text);
    const auto number = PidFromText(std::u16string_view(start, text ? SysStringLen(text) : 0));
    if (!number) throw TypeMismatchError();
    return *number;
  }
  win::Variant converted;
  if (FAILED(VariantChangeType(converted.Get(), const_cast<VARIANT*>(value), 0, VT_R8))) {
    throw TypeMismatchError();
  }
  return converted.Get()->dblVal;
}

struct Search {
  double pid;
  std::exception_ptr failure;
};

void Visit(HWND window, double pid) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (static_cast<double>(owner) != pid) return;
  // The title is read into a field wider than the read allows; the field keeps its width.
  char bytes[kTitleFieldWidth] = {};
  const int length = GetWindowTextA(window, bytes, kTitleReadBytes);
  const std::u16string field = TitleField(AnsiText(bytes, length < 0 ? 0 : length));
  SdkModState& state = SdkMod();
  if (field.find(state.MatchTitle) != std::u16string::npos) state.MatchLine = MatchLine(LongOf(window), field);
}

BOOL CALLBACK EachTopLevelWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<Search*>(context);
  try {
    Visit(window, search->pid);
    return TRUE;
  } catch (...) {
    search->failure = std::current_exception();
    return FALSE;
  }
}

}  // namespace

std::u16string FindProcessWindow(const VARIANT& pid, std::u16string_view title) {
  SdkModState& state = SdkMod();
  state.MatchLine.clear();
  state.MatchTitle = std::u16string(title);
  win::Variant copy;
  if (FAILED(VariantCopyInd(copy.Get(), const_cast<VARIANT*>(&pid)))) throw TypeMismatchError();
  state.MatchPid = std::move(copy);
  Search search{PidValue(pid), nullptr};
  EnumWindows(EachTopLevelWindow, reinterpret_cast<LPARAM>(&search));
  if (search.failure) std::rethrow_exception(search.failure);
  return state.MatchLine;
}

}  // namespace wangwang
