#include "keyword_pairs.h"

namespace tracking {

std::vector<size_t> KeywordPairMatches(std::u16string_view text, std::u16string_view keywords) {
  std::vector<size_t> matches;
  if (keywords.size() < 2 || text.size() < 2) return matches;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    for (size_t j = 0; j + 1 < keywords.size(); ++j) {
      if (text[i] == keywords[j] && text[i + 1] == keywords[j + 1]) {
        matches.push_back(i);
        break;  // one colouring per position is enough; later pairs would repaint it
      }
    }
  }
  return matches;
}

}  // namespace tracking
