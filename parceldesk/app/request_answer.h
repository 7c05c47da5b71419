#pragma once
// The form's requests never raise: a request whose object cannot be made or opened, or
// whose answer runs the process out of memory, counts as a failed request. Its answer
// is the empty text, which every caller reads as "nothing found" and answers with its
// own hint, as for a request that timed out.
#include <exception>
#include <string>

namespace parceldesk {

template <class Request>
std::u16string AnswerOrNothing(Request&& request) noexcept {
  try {
    return request();
  } catch (...) {
    return {};
  }
}

}  // namespace parceldesk
