#pragma once
// Label: a caption drawn in the label's font and colour; with AutoSize it takes the
// size of its caption whenever the caption or font changes.
#include "control.h"

namespace controls {

class Label : public Control {
 public:
  Label(Form& form, HWND container, std::wstring name, const Placement& place, bool visible,
        bool autoSize);

  void SetCaption(const std::wstring& caption);
  void SetLabelFont(const wchar_t* face, float points, bool bold);

  const wchar_t* Kind() const override { return L"label"; }

 protected:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

 private:
  void FitToCaption();
  void Paint();
  bool autoSize_;
};

}  // namespace controls
