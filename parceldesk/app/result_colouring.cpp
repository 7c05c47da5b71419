// Keyword colouring of the two result boxes: every pair of adjacent characters of the
// keyword text that occurs in the box turns red.
#include "app_form.h"

#include "keyword_pairs.h"
#include "text_convert.h"

namespace parceldesk {
namespace {

constexpr COLORREF kRed = 255;

}  // namespace

void AppForm::ColourKeywordPairs(controls::RichTextBox& box, const std::wstring& keywords) {
  // Colouring changes no text, but a box that reported it as a change must not recurse.
  if (colouring_) return;
  colouring_ = true;
  // RichEdit positions count a line break as one character, as RawText does.
  const std::vector<size_t> matches =
      tracking::KeywordPairMatches(win::U16(box.RawText()), win::U16(keywords));
  for (size_t start : matches) box.SetRunColor(static_cast<long>(start), 2, kRed);
  if (!matches.empty()) box.SetSelection(static_cast<long>(matches.back()), 2);
  colouring_ = false;
}

void AppForm::RichTextBox2_Change() {
  ColourKeywordPairs(RichTextBox2, TrackingMode ? std::wstring(tracking::kTrackingKeywords,
                                                               tracking::kTrackingKeywords +
                                                                   std::size(tracking::kTrackingKeywords) - 1)
                                                : OrderSearchText.Text());
}

void AppForm::RichTextBox1_Change() { ColourKeywordPairs(RichTextBox1, OrderSearchText.Text()); }

}  // namespace parceldesk
