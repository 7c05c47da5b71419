#pragma once
// The one kind of failure the chat-client toolkit reports to its caller: a run-time
// type mismatch, with the number and description automation callers know it by.
#include <stdexcept>
#include <string>

namespace wangwang {

class TypeMismatchError : public std::runtime_error {
 public:
  TypeMismatchError() : std::runtime_error("type mismatch") {}
  static constexpr int kNumber = 13;
  static std::u16string Description() { return u"类型不匹配"; }
};

}  // namespace wangwang
