/*
 * Wraps an EDIT window made at construction. Text and selection reach it as messages, and each
 * typed character passes through KeyPress before the window's own handling, then KeyHandled
 * follows. EN_CHANGE becomes Change. Each accessor checks window_ first, so a box without a window
 * ignores calls and reports 0.
 */
#include "text_box.h"

#include "boundary.h"
#include "form.h"

namespace controls {

TextBox::TextBox(Form& form, HWND container, std::wstring name, const Placement& place,
                 bool visible, bool multiLine)
    : Control(form, std::move(name), place, visible) {
  // Multi-line boxes keep Enter as a new line and scroll vertically; single-line boxes scroll
  // sideways instead.
  const DWORD style = WS_TABSTOP | (multiLine ? ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN
                                              : ES_AUTOHSCROLL);
  Create(L"EDIT", style, 0, container);
}

void TextBox::SetText(const std::wstring& text) {
  if (window_) SetWindowTextW(window_, text.c_str());
}

long TextBox::SelStart() const {
  DWORD start = 0, end = 0;
  if (window_) SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<long>(start);
}

long TextBox::SelLength() const {
  DWORD start = 0, end = 0;
  if (window_) SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // EM_GETSEL writes both start and end, so start 3 and end 7 give a length of 4.
  return static_cast<long>(end - start);
}

void TextBox::SetSelection(long start, long length) {
  if (window_) SendMessageW(window_, EM_SETSEL, static_cast<WPARAM>(start), start + length);
}

void TextBox::Describe(JsonLine& line) const {
  Control::Describe(line);
  line.Number("selStart", SelStart()).Number("selLength", SelLength());
}

void TextBox::OnNotify(WORD code) {
  if (code == EN_CHANGE) Raise(Change);
}

LRESULT TextBox::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_CHAR: {
      handled = true;
      int key = static_cast<int>(wParam);
      const Watch watch = MakeWatch();
      // A copy runs, so a handler that unloads the form does not destroy itself.
      if (KeyPress && !Owner().Closing()) {
        win::AtBoundary([&] {
          const std::function<void(int&)> running = KeyPress;
          running(key);
        });
      }
      // If the handler destroyed the box or its window, nothing of it may be touched, and the
      // character is dropped.
      if (!watch.Alive() || !window_) return 0;
      // Key 0 swallows the character; any other value, as the handler may have changed it, goes to
      // the EDIT window.
      const LRESULT result = key == 0 ? 0 : Default(message, static_cast<WPARAM>(key), lParam);
      if (watch.Alive()) Raise(KeyHandled);
      return result;
    }
    case WM_GETDLGCODE: {
      // Enter belongs to the box (its KeyPress), not to a dialog's default button.
      handled = true;
      LRESULT code = Default(message, wParam, lParam);
      const auto* pending = reinterpret_cast<const MSG*>(lParam);
      // Only a real pending Enter keystroke is claimed; a null MSG pointer leaves the default code
      // unchanged.
      if (pending && wParam == VK_RETURN) code |= DLGC_WANTMESSAGE;
      return code;
    }
    default:
      return Control::OnMessage(message, wParam, lParam, handled);
  }
}

}  // namespace controls
