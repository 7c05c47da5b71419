/*
 * Converts a held VARIANT through VariantChangeType into a temporary Variant, which clears the
 * copy when it goes; a failed conversion throws ComError.
 */
#include "variant.h"

#include "com_error.h"

namespace win {

long Variant::AsLong() const {
  Variant converted;
  ThrowIfFailed(VariantChangeType(converted.Get(), const_cast<VARIANT*>(&v_), 0, VT_I4), L"VariantChangeType");
  return converted.v_.lVal;
}

std::wstring Variant::AsText() const {
  // Empty and null give the empty text without calling the converter.
  if (v_.vt == VT_EMPTY || v_.vt == VT_NULL) return {};
  Variant converted;
  ThrowIfFailed(VariantChangeType(converted.Get(), const_cast<VARIANT*>(&v_), 0, VT_BSTR), L"VariantChangeType");
  return std::wstring(converted.v_.bstrVal, SysStringLen(converted.v_.bstrVal));
}

}  // namespace win
