/*
 * Builds the generator polynomial of a systematic Reed-Solomon code and computes check symbols by
 * polynomial long division. Init must succeed before Encode. It stores the field, the lengths and
 * the element and fills polynomial_. Encode and GeneratorCoefficient only read that state, so one
 * Init serves any number of codewords.
 */
#include "reed_solomon.h"

#include <stdexcept>
#include <string>

// Coefficients above degree ecLength are zero, because Init clears the whole array before building
// the polynomial.
int clsReedSolomon::GeneratorCoefficient(int i) const {
  if (i < 0 || i >= MaxCodewordLength)
    throw std::out_of_range("generator coefficient index " + std::to_string(i));
  return polynomial_[static_cast<std::size_t>(i)];
}

bool clsReedSolomon::Init(int dataLength, int ecLength, std::shared_ptr<const clsFiniteField> field,
                          int generator, int firstRoot) {
  if (dataLength <= 0 || ecLength <= 0 || firstRoot < 0 ||
      static_cast<long long>(dataLength) + ecLength > MaxCodewordLength)
    return false;
  if (field) field_ = std::move(field);
  if (!field_) return false;
  int element = generator != 0 ? generator : generator_;
  if (element == 0) element = field_->Generator();
  if (element <= 0 || element >= field_->FieldSize()) return false;

  dataLength_ = dataLength;
  ecLength_ = ecLength;
  generator_ = element;
  firstRoot_ = firstRoot;

  const clsFiniteField& f = *field_;
  int firstRootValue = 1;
  // Square-and-multiply for element^firstRoot. With element 3 and firstRoot 2 in GF(7), the first
  // bit is 0 and square becomes 9 = 2. The second bit then multiplies that in, so the result is 2.
  for (int square = element, e = firstRoot; e > 0; e >>= 1) {
    if (e & 1) firstRootValue = f.Multiply(firstRootValue, square);
    square = f.Multiply(square, square);
  }
  // Clearing matters when Init runs again: a shorter code would otherwise keep the higher
  // coefficients of the previous one.
  polynomial_.fill(0);
  int negatedRoot = f.Negate(firstRootValue);
  polynomial_[0] = negatedRoot;
  polynomial_[1] = 1;
  // Multiply in one factor (x - root) per step, highest coefficient first so each
  // update reads the previous step's lower coefficient.
  for (int i = 2; i <= ecLength; ++i) {
    // Multiplying by the element turns -b^(c+i-2) into -b^(c+i-1), the negated next root, because
    // negation commutes with multiplication.
    negatedRoot = f.Multiply(negatedRoot, element);
    polynomial_[static_cast<std::size_t>(i)] = 1;
    for (int j = i - 1; j >= 1; --j) {
      const auto uj = static_cast<std::size_t>(j);
      polynomial_[uj] = f.Add(polynomial_[uj - 1], f.Multiply(polynomial_[uj], negatedRoot));
    }
    polynomial_[0] = f.Multiply(polynomial_[0], negatedRoot);
  }
  return true;
}

void clsReedSolomon::Encode(std::span<std::int32_t> symbols) const {
  if (!field_ || dataLength_ <= 0) throw std::logic_error("Reed-Solomon encoder used before Init");
  const auto k = static_cast<std::size_t>(dataLength_);
  const auto r = static_cast<std::size_t>(ecLength_);
  if (symbols.size() < r + k)
    throw std::out_of_range("codeword array has " + std::to_string(symbols.size()) +
                            " positions, needs " + std::to_string(r + k));
  const clsFiniteField& f = *field_;
  std::array<std::int32_t, MaxCodewordLength> work{};
  // Only the data positions are copied, so check symbols left by an earlier Encode do not affect
  // the result.
  for (std::size_t i = r; i < r + k; ++i) work[i] = symbols[i];
  // Long division by the monic generator, highest degree first; what is left below
  // degree r is the remainder.
  for (std::size_t i = k; i-- > 0;) {
    const int lead = work[r + i];
    for (std::size_t j = 0; j < r; ++j)
      work[j + i] = f.Subtract(work[j + i], f.Multiply(lead, polynomial_[j]));
  }
  // Symbols are written only here, after the division, so an exception from the field leaves them
  // untouched. Negating the remainder makes the codeword data*x^r - remainder, a multiple of g(x).
  // In GF(7) with g = x + 5 and data 1 at position 1, work[0] becomes 2 and the check symbol is 5.
  // That gives 5 + x, which is 0 at x = 2.
  for (std::size_t j = 0; j < r; ++j) symbols[j] = f.Negate(work[j]);
}
