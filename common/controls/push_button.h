#pragma once
// Command button over a BUTTON window; a click (mouse, keyboard or BM_CLICK) raises
// Click.
#include "control.h"

namespace controls {

class PushButton : public Control {
 public:
  PushButton(Form& form, HWND container, std::wstring name, const Placement& place, bool visible,
             const std::wstring& caption);
  const wchar_t* Kind() const override { return L"button"; }
  void OnNotify(WORD code) override;

 protected:
  bool MouseRaisesClick() const override { return false; }
};

}  // namespace controls
