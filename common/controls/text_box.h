#pragma once
// Text box over an EDIT window: Change on every change of its text (typed or set),
// KeyPress before a typed character reaches the box (set the key to 0 to swallow it),
// KeyHandled once the character is handled (KeyPress and the Change it caused).
#include <functional>

#include "control.h"

namespace controls {

class TextBox : public Control {
 public:
  TextBox(Form& form, HWND container, std::wstring name, const Placement& place, bool visible,
          bool multiLine = false);

  void SetText(const std::wstring& text);
  long SelStart() const;
  long SelLength() const;
  void SetSelection(long start, long length);

  const wchar_t* Kind() const override { return L"textbox"; }
  void Describe(JsonLine& line) const override;
  void OnNotify(WORD code) override;

  std::function<void()> Change;
  std::function<void(int& key)> KeyPress;
  std::function<void()> KeyHandled;

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
};

}  // namespace controls
