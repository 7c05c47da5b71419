#pragma once
// Named design values of a control: what a form hands a control when it places it, and
// what the control gives back when its values are saved. Read returns the fallback for
// a key that is missing; Write leaves out a value equal to the default it is given, so
// stored values stay small and a later change of default reaches old designs.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace controls {

class Picture;

// A font as design values describe it.
struct FontSpec {
  std::wstring face = L"宋体";
  float points = 9.0f;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

// An empty value stands for "no object" (a picture property that is not set).
using PropertyValue = std::variant<std::monostate, bool, std::int32_t, std::wstring,
                                   std::shared_ptr<const Picture>, FontSpec>;

class PropertyBag {
 public:
  virtual ~PropertyBag() = default;
  virtual PropertyValue Read(const std::wstring& key, const PropertyValue& fallback) = 0;
  // `defaultValue` empty: the value is always written.
  virtual void Write(const std::wstring& key, const PropertyValue& value,
                     const std::optional<PropertyValue>& defaultValue) = 0;
};

// A bag kept in memory that remembers the order of writes and reads (designs, tests).
class MemoryPropertyBag : public PropertyBag {
 public:
  MemoryPropertyBag() = default;
  explicit MemoryPropertyBag(std::vector<std::pair<std::wstring, PropertyValue>> values);

  PropertyValue Read(const std::wstring& key, const PropertyValue& fallback) override;
  void Write(const std::wstring& key, const PropertyValue& value,
             const std::optional<PropertyValue>& defaultValue) override;

  bool Has(const std::wstring& key) const { return values_.count(key) != 0; }
  const PropertyValue& Get(const std::wstring& key) const { return values_.at(key); }
  // Keys in the order they were written (left-out defaults included) and read.
  const std::vector<std::wstring>& WriteOrder() const { return writeOrder_; }
  const std::vector<std::wstring>& ReadOrder() const { return readOrder_; }

 private:
  std::map<std::wstring, PropertyValue> values_;
  std::vector<std::wstring> writeOrder_;
  std::vector<std::wstring> readOrder_;
};

}  // namespace controls
