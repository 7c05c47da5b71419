/*
 * Keeps design values in a map keyed by name. Every read and write first logs its key, so the
 * order logs also hold missing keys and left-out defaults.
 */
#include "property_bag.h"

namespace controls {

MemoryPropertyBag::MemoryPropertyBag(std::vector<std::pair<std::wstring, PropertyValue>> values) {
  // A key that appears twice keeps its later value.
  for (auto& [key, value] : values) values_[key] = std::move(value);
}

PropertyValue MemoryPropertyBag::Read(const std::wstring& key, const PropertyValue& fallback) {
  readOrder_.push_back(key);
  const auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

void MemoryPropertyBag::Write(const std::wstring& key, const PropertyValue& value,
                              const std::optional<PropertyValue>& defaultValue) {
  writeOrder_.push_back(key);
  // A write equal to its default erases any stored value, so a read then gets the reader's
  // fallback.
  if (defaultValue && *defaultValue == value) {
    values_.erase(key);
  } else {
    values_[key] = value;
  }
}

}  // namespace controls
