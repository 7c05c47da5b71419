/*
 * Implements the form's edge-drag geometry in twips. EdgeAt picks a mode from a pointer position,
 * DragEdge turns that mode and the pointer into a new size clamped to the minimums, and
 * TakesEdgeDrags gates drags by the form's height.
 */
#include "form_rules.h"

#include <algorithm>
#include <cmath>

namespace webdesk {

EdgeMode EdgeAt(float x, float y, float width, float height) {
  // The comparison is strict: with width 11250 the right zone starts at 11131, and no lower bound
  // on x is checked.
  const bool right = x > width - kEdgeZone;
  if (y > height - kEdgeZone) return right ? EdgeMode::Corner : EdgeMode::Bottom;
  return right ? EdgeMode::Right : EdgeMode::None;
}

Size DragEdge(EdgeMode mode, float x, float y, Size current) {
  switch (mode) {
    case EdgeMode::Bottom:
      return {current.width, std::max(y, kMinHeight)};
    case EdgeMode::Corner:
      return {std::max(x, kMinWidth), std::max(y, kMinHeight)};
    case EdgeMode::Right:
      return {std::max(x, kMinWidth), current.height};
    case EdgeMode::None:
      break;
  }
  return current;
}

bool TakesEdgeDrags(float formHeight) { return formHeight > kNoResizeHeight; }

long WholeTwips(float twips) {
  // Default rounding mode: to nearest, ties to even.
  return std::lrint(static_cast<double>(twips));
}

}  // namespace webdesk
