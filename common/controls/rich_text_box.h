#pragma once
// Rich-text box over the platform's RichEdit window: plain text in, runs of colour on
// top. Character positions count a line break as one character (the RichEdit way);
// Text() gives line breaks as CR LF.
#include <functional>
#include <utility>
#include <vector>

#include "control.h"

namespace controls {

class RichTextBox : public Control {
 public:
  RichTextBox(Form& form, HWND container, std::wstring name, const Placement& place, bool visible);

  void SetText(const std::wstring& text);
  std::wstring Text() const override;
  // The text as RichEdit holds it: a paragraph break is one CR.
  std::wstring RawText() const;
  // Colours `length` characters from `start` (RichEdit positions).
  void SetRunColor(long start, long length, COLORREF color);
  // Selects `length` characters from `start` (RichEdit positions).
  void SetSelection(long start, long length);
  // Runs whose colour is exactly `color`, as [start, length] in positions of Text().
  std::vector<std::pair<long, long>> RunsOfColor(COLORREF color) const;

  // Holds the box's drawing off for its lifetime (many format changes in a row), then
  // draws it once.
  class DrawingHeld {
   public:
    explicit DrawingHeld(const RichTextBox& box);
    ~DrawingHeld();
    DrawingHeld(const DrawingHeld&) = delete;
    DrawingHeld& operator=(const DrawingHeld&) = delete;

   private:
    HWND window_;
  };

  const wchar_t* Kind() const override { return L"richtextbox"; }
  void Describe(JsonLine& line) const override;
  void OnNotify(WORD code) override;

  std::function<void()> Change;
};

}  // namespace controls
