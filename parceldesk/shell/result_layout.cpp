/*
 * Derives the result box from the form height. Tracking mode fixes its top at 825 twips; outlet
 * mode puts it 15 below the list. A negative width or height gives nothing.
 */
#include "result_layout.h"

namespace shell {

std::optional<Box> ResultBoxPlacement(const ResultLayoutInput& in) {
  Box box{};
  if (in.trackingMode) {
    box = {15.0f, 825.0f, in.cardLeft + in.cardWidth + 15.0f, in.formHeight - 840.0f + 15.0f};
  } else {
    box = {15.0f, in.listTop + in.listHeight + 15.0f, in.cardLeft + in.cardWidth - 15.0f,
           in.formHeight - in.listTop - in.listHeight + 15.0f};
  }
  if (box.width < 0 || box.height < 0) return std::nullopt;
  return box;
}

}  // namespace shell
