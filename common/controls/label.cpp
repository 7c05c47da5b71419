/*
 * Label draws its caption itself on the kit's plain panel window and, when auto-sized, takes the
 * measured size of that caption. SetCaption and SetLabelFont both finish with FitToCaption, which
 * measures the current text in the current font and moves the control to that size in twips. Paint
 * fills the back colour and then draws word-wrapped text in the fore colour with a transparent
 * background.
 */
#include "label.h"

#include "gdi.h"
#include "panel_class.h"
#include "twips.h"

namespace controls {

Label::Label(Form& form, HWND container, std::wstring name, const Placement& place, bool visible,
             bool autoSize)
    : Control(form, std::move(name), place, visible), autoSize_(autoSize) {
  Create(PanelClass(), 0, 0, container);
}

void Label::SetCaption(const std::wstring& caption) {
  if (!window_) return;
  SetWindowTextW(window_, caption.c_str());
  // Fitting comes after the text is set, because it measures Text() read back from the window.
  FitToCaption();
  InvalidateRect(window_, nullptr, TRUE);
}

void Label::SetLabelFont(const wchar_t* face, float points, bool bold) {
  SetFont(face, points, bold);
  FitToCaption();
}

void Label::FitToCaption() {
  if (!autoSize_ || !window_) return;
  const std::wstring caption = Text();
  win::WindowDc dc(window_);
  win::SelectGuard font(dc.Get(), FontHandle());
  RECT extent{0, 0, 0, 0};
  // An empty caption still has the height of one line.
  DrawTextW(dc.Get(), caption.empty() ? L" " : caption.c_str(), -1, &extent,
            DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  // An empty caption keeps the one-line height measured from the space but gets a width of 0.
  const int width = caption.empty() ? 0 : extent.right - extent.left;
  // The measured pixels are converted to twips; left and top stay where they are.
  Move(Left(), Top(), TwipsX(width), TwipsY(extent.bottom - extent.top));
}

void Label::Paint() {
  const win::PaintDc paint(window_);
  const HDC dc = paint.Get();
  RECT client;
  GetClientRect(window_, &client);
  win::Brush back(CreateSolidBrush(BackColor()));
  FillRect(dc, &client, back.get());
  {
    win::SelectGuard font(dc, FontHandle());
    SetTextColor(dc, ForeColor());
    SetBkMode(dc, TRANSPARENT);
    const std::wstring caption = Text();
    DrawTextW(dc, caption.c_str(), -1, &client, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  }
}

LRESULT Label::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case WM_PAINT:
      handled = true;
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // Erasing is skipped because Paint fills the whole client area itself, so the background is
      // drawn once per paint.
      handled = true;
      return 1;
    default:
      return Control::OnMessage(message, wParam, lParam, handled);
  }
}

}  // namespace controls
