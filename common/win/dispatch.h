#pragma once
// Late-bound use of automation objects created by programmatic identifier, the way
// the platform's request objects are meant to be used.
#include <oaidl.h>

#include <array>
#include <string>
#include <string_view>

#include "com_ptr.h"
#include "variant.h"

namespace win {

class Dispatch {
 public:
  Dispatch() = default;
  explicit Dispatch(ComPtr<IDispatch> object) : object_(std::move(object)) {}

  // Creates the object registered under `progId`; throws ComError when it is not
  // registered or cannot be created.
  static Dispatch Create(std::wstring_view progId);

  // Calls a method; arguments in their natural order.
  template <typename... Args>
  Variant Call(std::wstring_view name, Args&&... args) {
    std::array<VARIANTARG, sizeof...(Args)> reversed{};
    Fill(reversed.data(), sizeof...(Args), args...);
    return Invoke(name, DISPATCH_METHOD, reversed.data(), sizeof...(Args));
  }

  Variant Get(std::wstring_view name) { return Invoke(name, DISPATCH_PROPERTYGET, nullptr, 0); }
  void Put(std::wstring_view name, Variant value);

  IDispatch* Get() const { return object_.Get(); }
  explicit operator bool() const { return static_cast<bool>(object_); }

 private:
  // Invoke takes arguments last to first; the VARIANTs stay owned by the caller.
  static void Fill(VARIANTARG*, size_t) {}
  template <typename First, typename... Rest>
  static void Fill(VARIANTARG* slots, size_t count, First& first, Rest&... rest) {
    slots[count - 1] = *first.Get();
    Fill(slots, count - 1, rest...);
  }

  DISPID IdOf(std::wstring_view name);
  Variant Invoke(std::wstring_view name, WORD flags, VARIANTARG* args, size_t count);
  void InvokeChecked(std::wstring_view name, WORD flags, DISPPARAMS& params, VARIANT* result);

  ComPtr<IDispatch> object_;
};

}  // namespace win
