// Keyword colouring of the two result boxes: every pair of adjacent characters of the
// keyword text that occurs in the box turns red.
#include "app_form.h"

#include <algorithm>

#include "keyword_pairs.h"
#include "text_convert.h"

namespace parceldesk {
namespace {

constexpr COLORREF kRed = 255;

// Each coloured pair costs the rich-text box a format change; a text of megabytes made
// of keywords would hold the form for minutes. The first hits are coloured, the rest
// stay as they are.
constexpr size_t kMostColouredPairs = 5000;

// Marks a colouring in progress for its lifetime, however it ends.
class ColouringScope {
 public:
  explicit ColouringScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~ColouringScope() { flag_ = false; }
  ColouringScope(const ColouringScope&) = delete;
  ColouringScope& operator=(const ColouringScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void AppForm::ColourKeywordPairs(controls::RichTextBox& box, const std::wstring& keywords) {
  // Colouring changes no text, but a box that reported it as a change must not recurse.
  if (colouring_) return;
  const ColouringScope scope(colouring_);
  // RichEdit positions count a line break as one character, as RawText does.
  std::vector<size_t> matches = tracking::KeywordPairMatches(win::U16(box.RawText()), win::U16(keywords));
  matches.resize(std::min(matches.size(), kMostColouredPairs));
  if (matches.empty()) return;
  // Pairs that touch or overlap are coloured as one run: the same characters turn red
  // with far fewer format changes.
  const controls::RichTextBox::DrawingHeld held(box);
  size_t runStart = matches.front(), runEnd = matches.front() + 2;
  for (size_t start : matches) {
    if (start > runEnd) {
      box.SetRunColor(static_cast<long>(runStart), static_cast<long>(runEnd - runStart), kRed);
      runStart = start;
    }
    runEnd = start + 2;
  }
  box.SetRunColor(static_cast<long>(runStart), static_cast<long>(runEnd - runStart), kRed);
  box.SetSelection(static_cast<long>(matches.back()), 2);
}

void AppForm::RichTextBox2_Change() {
  // A colouring that fails stops there, silently.
  try {
    ColourKeywordPairs(RichTextBox2, TrackingMode ? std::wstring(tracking::kTrackingKeywords,
                                                                 tracking::kTrackingKeywords +
                                                                     std::size(tracking::kTrackingKeywords) - 1)
                                                  : OrderSearchText.Text());
  } catch (...) {
  }
}

void AppForm::RichTextBox1_Change() { ColourKeywordPairs(RichTextBox1, OrderSearchText.Text()); }

}  // namespace parceldesk
