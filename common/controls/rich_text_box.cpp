/*
 * Wraps a RichEdit window. Text is read as UTF-16 through EM_GETTEXTEX: RawText keeps RichEdit's
 * single-CR breaks, and Text() widens them to CR LF. Colouring and colour queries both work by
 * moving the selection, and they put the user's selection back afterwards. DrawingHeld turns
 * redraw off across a batch of such changes and repaints once at the end. EN_CHANGE, turned on at
 * creation, raises Change.
 */
#include "rich_text_box.h"

#include <richedit.h>

#include "owner.h"

namespace controls {
namespace {

// RichEdit 4.1 (Msftedit.dll) where present, RichEdit 2.0 otherwise.
const wchar_t* RichEditClass() {
  // Function-local statics, so each library is loaded at most once, on the first call.
  static const win::Library msftedit(LoadLibraryW(L"Msftedit.dll"));
  // riched20.dll is loaded only when Msftedit.dll failed to load.
  static const win::Library riched20(msftedit ? nullptr : LoadLibraryW(L"riched20.dll"));
  // The class name follows the library that loaded, so Create asks for a class that is registered.
  return msftedit ? L"RICHEDIT50W" : L"RichEdit20W";
}

}  // namespace

RichTextBox::RichTextBox(Form& form, HWND container, std::wstring name, const Placement& place,
                         bool visible)
    : Control(form, std::move(name), place, visible) {
  Create(RichEditClass(), WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
         WS_EX_CLIENTEDGE, container);
  if (!window_) return;
  // RichEdit sends EN_CHANGE only for events in its mask. Without this line OnNotify would never
  // see EN_CHANGE, and Change would never fire.
  SendMessageW(window_, EM_SETEVENTMASK, 0, ENM_CHANGE);
  // Nobody undoes a result the form wrote: the history is cut to one step, so the text
  // and colour changes the box takes all day leave nothing behind. Not 0, which would
  // turn it off: Wine 8 then keeps every replaced text (tools/soak/richedit_undo_leak).
  SendMessageW(window_, EM_SETUNDOLIMIT, 1, 0);
}

void RichTextBox::SetText(const std::wstring& text) {
  if (window_) SetWindowTextW(window_, text.c_str());
}

std::wstring RichTextBox::RawText() const {
  if (!window_) return {};
  // GTL_PRECISE with code page 1200 (UTF-16) gives an exact count of wchar_t units rather than an
  // estimate.
  GETTEXTLENGTHEX lengthOf{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const LRESULT length = SendMessageW(window_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0);
  // One extra unit for the terminating null that EM_GETTEXTEX writes. A failed or negative length
  // still leaves room for that null.
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  GETTEXTEX get{};
  // cb is in bytes, not characters.
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_DEFAULT;
  get.codepage = 1200;
  const LRESULT copied = SendMessageW(window_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                      reinterpret_cast<LPARAM>(text.data()));
  // The count returned excludes the null, so trimming to it drops the terminator and any unused
  // space.
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

std::wstring RichTextBox::Text() const {
  std::wstring out;
  const std::wstring raw = RawText();
  for (size_t i = 0; i < raw.size(); ++i) {
    out += raw[i];
    // Adds LF only after a CR that has none. For example, raw "a\rb" becomes "a\r\nb", while an
    // existing "\r\n" is copied unchanged.
    if (raw[i] == L'\r' && (i + 1 == raw.size() || raw[i + 1] != L'\n')) out += L'\n';
  }
  return out;
}

void RichTextBox::SetRunColor(long start, long length, COLORREF color) {
  if (!window_) return;
  CHARRANGE keep{};
  // The colour is applied through the selection, so the current selection is saved first and
  // restored at the end.
  SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  // CHARRANGE takes an end position, not a length: start 4 with length 3 selects [4, 7).
  CHARRANGE run{start, start + length};
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&run));
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_COLOR;
  format.crTextColor = color;
  SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  // Puts back the selection saved above, so a caret or highlight the user made is not moved by
  // colouring.
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
}

RichTextBox::DrawingHeld::DrawingHeld(const RichTextBox& box) : window_(box.window_) {
  // Drawing is turned off at once. A window that does not exist yet is left alone.
  if (window_) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
}

RichTextBox::DrawingHeld::~DrawingHeld() {
  // The box may have been destroyed while drawing was held. IsWindow avoids sending to a dead
  // handle.
  if (!window_ || !IsWindow(window_)) return;
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  // Turning redraw back on does not repaint by itself. Invalidating the whole window (erasing the
  // background) shows every change made while drawing was held.
  InvalidateRect(window_, nullptr, TRUE);
}

void RichTextBox::SetSelection(long start, long length) {
  if (!window_) return;
  CHARRANGE range{start, start + length};
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

std::vector<std::pair<long, long>> RichTextBox::RunsOfColor(COLORREF color) const {
  std::vector<std::pair<long, long>> runs;
  if (!window_) return runs;
  const std::wstring raw = RawText();
  CHARRANGE keep{};
  SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  // Positions in Text() count a CR LF for each lone CR before them.
  std::vector<long> shift(raw.size() + 1, 0);
  // shift[i] counts the CRs before raw position i. For raw "a\rb", shift is [0,0,1,1], so 'b' at
  // raw 2 lands at 3 in Text(), after the inserted LF.
  for (size_t i = 0; i < raw.size(); ++i) shift[i + 1] = shift[i] + (raw[i] == L'\r' ? 1 : 0);
  const auto add = [&runs, &shift](long i) {
    const long at = i + shift[static_cast<size_t>(i)];
    // A character right after the last run extends that run; any gap starts a new run. Positions
    // 3, 4 and 6 give runs (3,2) and (6,1).
    if (!runs.empty() && runs.back().first + runs.back().second == at) {
      ++runs.back().second;
    } else {
      runs.emplace_back(at, 1);
    }
  };
  // A range whose characters share one colour is settled with one question; a mixed
  // one is halved. A long text with few colour changes costs few messages.
  const auto visit = [&](auto&& self, long from, long to) -> void {
    CHARRANGE range{from, to};
    SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_COLOR;
    SendMessageW(window_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    // EM_GETCHARFORMAT clears CFM_COLOR from dwMask when the selected characters differ in colour.
    // A uniform range, or a single character, is settled with this one answer.
    if ((format.dwMask & CFM_COLOR) || to - from == 1) {
      // Text in the automatic colour never matches, even when its crTextColor happens to equal
      // `color`.
      if (!(format.dwEffects & CFE_AUTOCOLOR) && format.crTextColor == color) {
        for (long i = from; i < to; ++i) add(i);
      }
      return;
    }
    // A mixed range is split in half and each half is asked again. For example, [0,10) becomes
    // [0,5) and [5,10).
    const long middle = from + (to - from) / 2;
    self(self, from, middle);
    self(self, middle, to);
  };
  // An empty text sends no queries, which also keeps the recursion from starting on a zero-length
  // range.
  if (!raw.empty()) visit(visit, 0, static_cast<long>(raw.size()));
  // Restores the selection, which the queries above have moved.
  SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&keep));
  return runs;
}

void RichTextBox::Describe(JsonLine& line) const {
  Control::Describe(line);
  // Reports the runs in pure red under "red", in Text() positions.
  line.Pairs("red", RunsOfColor(RGB(255, 0, 0)));
}

void RichTextBox::OnNotify(WORD code) {
  if (code == EN_CHANGE) Raise(Change);
}

}  // namespace controls
