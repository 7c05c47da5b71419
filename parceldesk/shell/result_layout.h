#pragma once
// Where the main form's result box goes for a form height: below the outlet list in
// outlet mode, under the search bar in tracking mode. Single-precision twips.
#include <optional>

namespace shell {

struct Box {
  float left;
  float top;
  float width;
  float height;
};

struct ResultLayoutInput {
  bool trackingMode;
  float formHeight;
  float listTop;
  float listHeight;
  float cardLeft;
  float cardWidth;
};

// The result box's place, or nothing when the form is too small for a box of
// non-negative size (the layout then stays as it was).
std::optional<Box> ResultBoxPlacement(const ResultLayoutInput& in);

}  // namespace shell
