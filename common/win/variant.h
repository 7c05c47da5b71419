#pragma once
// Owners for automation values: a VARIANT cleared once and a BSTR freed once.
#include <oaidl.h>
#include <oleauto.h>

#include <string>
#include <string_view>
#include <utility>

namespace win {

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(std::wstring_view text)
      : p_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Bstr& operator=(Bstr&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Bstr() { SysFreeString(p_); }

  BSTR Get() const { return p_; }
  BSTR* Put() {
    SysFreeString(std::exchange(p_, nullptr));
    return &p_;
  }
  BSTR Detach() { return std::exchange(p_, nullptr); }
  std::wstring Text() const { return p_ ? std::wstring(p_, SysStringLen(p_)) : std::wstring(); }

 private:
  BSTR p_ = nullptr;
};

class Variant {
 public:
  Variant() { VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  Variant(Variant&& other) noexcept : Variant() { std::swap(v_, other.v_); }
  Variant& operator=(Variant&& other) noexcept {
    std::swap(v_, other.v_);
    return *this;
  }
  ~Variant() { VariantClear(&v_); }

  static Variant FromText(std::wstring_view text) {
    Variant v;
    v.v_.vt = VT_BSTR;
    v.v_.bstrVal = Bstr(text).Detach();
    return v;
  }
  static Variant FromBool(bool value) {
    Variant v;
    v.v_.vt = VT_BOOL;
    v.v_.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
  }
  static Variant FromLong(long value) {
    Variant v;
    v.v_.vt = VT_I4;
    v.v_.lVal = value;
    return v;
  }

  VARIANT* Get() { return &v_; }
  const VARIANT* Get() const { return &v_; }
  VARTYPE Type() const { return v_.vt; }

  // The value converted to a long; throws ComError when it has no such form.
  long AsLong() const;
  // The value converted to text; empty and null give the empty text.
  std::wstring AsText() const;

 private:
  VARIANT v_;
};

}  // namespace win
