#pragma once
// List box and drop-down list: setting the index raises Click, as a user's pick does.
#include <string>
#include <vector>

#include "control.h"

namespace controls {

class ListControl : public Control {
 public:
  void AddItem(const std::wstring& item);
  // Adds many entries with drawing held off until the last, so a long list fills at once.
  void AddItems(const std::vector<std::wstring>& items);
  void Clear();
  long ListCount() const;
  std::wstring List(long index) const;
  long ListIndex() const;
  // Selects entry `index` (-1 for none) and raises Click.
  void SetListIndex(long index);

  void Describe(JsonLine& line) const override;
  void OnNotify(WORD code) override;

 protected:
  struct Messages {
    UINT add, reset, count, textLength, text, getIndex, setIndex;
    WORD selChange, dblClick;
  };
  ListControl(Form& form, std::wstring name, const Placement& place, bool visible,
              const Messages& messages)
      : Control(form, std::move(name), place, visible), m_(messages) {}
  bool MouseRaisesClick() const override { return false; }

 private:
  Messages m_;
};

class ListBox : public ListControl {
 public:
  ListBox(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);
  const wchar_t* Kind() const override { return L"listbox"; }
};

class ComboBox : public ListControl {
 public:
  ComboBox(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);
  const wchar_t* Kind() const override { return L"combobox"; }

 protected:
  SIZE WindowPixels() const override;
};

}  // namespace controls
