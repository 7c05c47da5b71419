/*
 * ListControl drives both a list box and a drop-down list through one table of message numbers
 * that each subclass's constructor fills in, so every method sends the matching LB_ or CB_
 * message. Without a window, queries give defaults (0 items, index -1, empty text) and changes do
 * nothing. A user's selection change and SetListIndex both raise Click. Describe appends every
 * item's text and the current index to the control's JSON line.
 */
#include "list_box.h"

#include "twips.h"

namespace controls {

void ListControl::AddItem(const std::wstring& item) {
  if (window_) SendMessageW(window_, m_.add, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void ListControl::AddItems(const std::vector<std::wstring>& items) {
  if (!window_) return;
  // The entries go straight to the list's own window procedure: every subclass above it
  // (the kit's, the border colour's) ignores them, and under Wine passing hundreds of
  // them through the subclass chain costs far more than the list itself.
  wchar_t className[64] = L"";
  GetClassNameW(window_, className, 64);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // The class's registered window procedure is looked up by class name; when the lookup fails,
  // items fall back to ordinary sends through the whole chain.
  const WNDPROC listProc = GetClassInfoExW(nullptr, className, &windowClass)
                               ? windowClass.lpfnWndProc
                               : nullptr;
  // Redraw stays off until the last item so the list is not repainted per entry; RedrawWindow
  // below then repaints the list, its frame and its children once.
  SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  for (const std::wstring& item : items) {
    const auto text = reinterpret_cast<LPARAM>(item.c_str());
    if (listProc) {
      CallWindowProcW(listProc, window_, m_.add, 0, text);
    } else {
      SendMessageW(window_, m_.add, 0, text);
    }
  }
  SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void ListControl::Clear() {
  if (window_) SendMessageW(window_, m_.reset, 0, 0);
}

long ListControl::ListCount() const {
  return window_ ? static_cast<long>(SendMessageW(window_, m_.count, 0, 0)) : 0;
}

std::wstring ListControl::List(long index) const {
  if (!window_) return {};
  // The length is asked first to size the buffer with one extra slot for the terminator; a bad
  // index returns a negative error code and gives empty text.
  const LRESULT length = SendMessageW(window_, m_.textLength, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(window_, m_.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  // Drops the terminator slot so the string's length is the item's length.
  text.resize(static_cast<size_t>(length));
  return text;
}

long ListControl::ListIndex() const {
  // -1 without a window, the same answer the control gives when nothing is selected.
  return window_ ? static_cast<long>(SendMessageW(window_, m_.getIndex, 0, 0)) : -1;
}

void ListControl::SetListIndex(long index) {
  if (!window_) return;
  SendMessageW(window_, m_.setIndex, static_cast<WPARAM>(index), 0);
  // Selecting by message sends no selection-change notification, so Click is raised here to match
  // a user's pick.
  Raise(Click);
}

void ListControl::Describe(JsonLine& line) const {
  Control::Describe(line);
  std::vector<std::wstring> items;
  // ListCount is asked again on each pass, so reading n items costs one count message per item as
  // well.
  for (long i = 0; i < ListCount(); ++i) items.push_back(List(i));
  line.Texts("items", items).Number("index", ListIndex());
}

void ListControl::OnNotify(WORD code) {
  if (code == m_.selChange) Raise(Click);
  if (code == m_.dblClick) Raise(DblClick);
}

ListBox::ListBox(Form& form, HWND container, std::wstring name, const Placement& place,
                 bool visible)
    : ListControl(form, std::move(name), place, visible,
                  {LB_ADDSTRING, LB_RESETCONTENT, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT,
                   LB_GETCURSEL, LB_SETCURSEL, LBN_SELCHANGE, LBN_DBLCLK}) {
  // LBS_NOINTEGRALHEIGHT keeps the exact requested height instead of rounding it down to whole
  // rows.
  Create(L"LISTBOX", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
         container);
}

ComboBox::ComboBox(Form& form, HWND container, std::wstring name, const Placement& place,
                   bool visible)
    : ListControl(form, std::move(name), place, visible,
                  {CB_ADDSTRING, CB_RESETCONTENT, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT,
                   CB_GETCURSEL, CB_SETCURSEL, CBN_SELCHANGE, CBN_DBLCLK}) {
  // CBS_DROPDOWNLIST allows only picking from the list, with no editable text field.
  Create(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, container);
}

// The combo box window's height also covers its dropped list, so 200 pixels beyond the control's
// own height give that list room.
SIZE ComboBox::WindowPixels() const {
  // The window's height includes the list that drops down.
  return {PixelsX(Width()), PixelsY(Height()) + 200};
}

}  // namespace controls
