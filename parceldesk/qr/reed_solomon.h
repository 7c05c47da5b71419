#pragma once
// Systematic Reed-Solomon encoder over any initialised clsFiniteField. The generator
// polynomial is g(x) = (x - b^c)(x - b^(c+1))...(x - b^(c+r-1)); a codeword is an array
// indexed by degree, check symbols at 0..r-1 and data at r..r+k-1.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "finite_field.h"

class clsReedSolomon {
public:
  static constexpr int MaxCodewordLength = 1024;

  const std::shared_ptr<const clsFiniteField>& Field() const { return field_; }
  void SetField(std::shared_ptr<const clsFiniteField> field) { field_ = std::move(field); }
  int Generator() const { return generator_; }
  void SetGenerator(int generator) { generator_ = generator; }
  int DataLength() const { return dataLength_; }
  int EcLength() const { return ecLength_; }
  int FirstRoot() const { return firstRoot_; }

  // Coefficient of x^i; i outside 0..1023 throws std::out_of_range.
  int GeneratorCoefficient(int i) const;

  // Builds the generator polynomial. A null field keeps the current one; generator 0
  // keeps the stored element, else takes the field's. Returns false, changing nothing
  // but the field reference, when the lengths or the root are invalid, there is no
  // field, or the element is not in the field.
  bool Init(int dataLength, int ecLength, std::shared_ptr<const clsFiniteField> field,
            int generator, int firstRoot);

  // Reads data from positions r..r+k-1 and writes the check symbols to 0..r-1.
  // Throws std::logic_error before a successful Init and std::out_of_range when the
  // array does not cover position r+k-1 or holds a symbol outside the table range.
  void Encode(std::span<std::int32_t> symbols) const;

private:
  std::shared_ptr<const clsFiniteField> field_;
  int dataLength_ = 0;
  int ecLength_ = 0;
  int generator_ = 0;
  int firstRoot_ = 0;
  std::array<std::int32_t, MaxCodewordLength> polynomial_{};
};
