#include "finite_field.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

bool IsPowerOfTwo(int q) { return q > 0 && (q & (q - 1)) == 0; }

// Product without tables. For q = 2^m it is carry-less multiplication with reduction
// by the polynomial whenever the running multiple reaches degree m. Unsigned and
// 64-bit arithmetic keep out-of-field operands from overflowing.
int MultiplyWithoutTables(int q, int modulus, int a, int b) {
  if (a == 0 || b == 0) return 0;
  if (q == 2) return 1;
  if (!IsPowerOfTwo(q)) {
    const std::int64_t product = (static_cast<std::int64_t>(a) * b) % q;
    return static_cast<int>(product < 0 ? product + q : product);
  }
  const auto size = static_cast<std::uint32_t>(q);
  const auto poly = static_cast<std::uint32_t>(modulus);
  auto multiple = static_cast<std::uint32_t>(a);
  auto bits = static_cast<std::uint32_t>(b);
  std::uint32_t result = 0;
  while (bits != 0) {
    if (bits & 1u) result ^= multiple;
    bits >>= 1;
    multiple <<= 1;
    if (multiple & size) multiple = (multiple ^ poly) & (size - 1);
  }
  return static_cast<int>(result);
}

// The exponents (q-1)/p for each distinct prime p dividing q-1: an element is
// primitive exactly when none of these powers of it is 1.
std::vector<int> PrimitivityExponents(int q) {
  std::vector<int> exponents;
  const int order = q - 1;
  int rest = order;
  for (int p = 2; p * p <= rest; p += (p == 2 ? 1 : 2)) {
    if (rest % p != 0) continue;
    exponents.push_back(order / p);
    while (rest % p == 0) rest /= p;
  }
  if (rest > 1) exponents.push_back(order / rest);
  return exponents;
}

int PowerWithoutTables(int q, int modulus, int base, int exponent) {
  int result = 1;
  int square = base;
  for (; exponent > 0; exponent >>= 1) {
    if (exponent & 1) result = MultiplyWithoutTables(q, modulus, result, square);
    square = MultiplyWithoutTables(q, modulus, square, square);
  }
  return result;
}

int FindPrimitiveIn(int q, int modulus) {
  if (q < 3) return 0;
  const std::vector<int> exponents = PrimitivityExponents(q);
  for (int candidate = 2; candidate < q; ++candidate) {
    bool primitive = true;
    for (int x : exponents) {
      if (PowerWithoutTables(q, modulus, candidate, x) == 1) {
        primitive = false;
        break;
      }
    }
    if (primitive) return candidate;
  }
  return 0;
}

// Smallest n >= 1 with g^n = 1, or 0 when no power up to q - 1 is 1.
int MultiplicativeOrder(int q, int modulus, int g) {
  int element = g;
  for (int n = 1; n <= q - 1; ++n) {
    if (element == 1) return n;
    element = MultiplyWithoutTables(q, modulus, element, g);
  }
  return 0;
}

void CheckOperand(int a) {
  if (a < 0 || a >= clsFiniteField::MaxFieldSize)
    throw std::out_of_range("field operand outside 0..16383: " + std::to_string(a));
}

}  // namespace

bool clsFiniteField::Init(int q, int modulus, int generator) {
  if (q < 2 || q > MaxFieldSize) return false;
  if (q == 2) {
    fieldSize_ = 2;
    modulus_ = 2;
    generator_ = 1;
    logTable_.fill(0);
    expTable_.fill(0);
    expTable_[0] = expTable_[1] = 1;
    return true;
  }
  const bool binary = IsPowerOfTwo(q);
  if (binary && modulus == 0) return false;
  const int fieldModulus = binary ? modulus : q;
  // A generator outside the field would index the tables out of range.
  if (generator < 0 || generator >= q) return false;
  if (generator == 0) generator = FindPrimitiveIn(q, fieldModulus);
  // The tables are only right when the powers of the generator run through every
  // non-zero element; that fails for a non-primitive generator, a reducible polynomial
  // or a q that is not prime.
  if (MultiplicativeOrder(q, fieldModulus, generator) != q - 1) return false;

  fieldSize_ = q;
  modulus_ = fieldModulus;
  generator_ = generator;
  // Entries beyond q stay 0, whatever a larger field left there before.
  logTable_.fill(0);
  expTable_.fill(0);
  logTable_[generator] = 1;
  expTable_[0] = 1;
  expTable_[q - 1] = 1;
  expTable_[1] = static_cast<std::int16_t>(generator);
  int element = generator;
  for (int i = 2; i <= q - 2; ++i) {
    element = MultiplyWithoutTables(q, fieldModulus, element, generator);
    logTable_[element] = static_cast<std::int16_t>(i);
    expTable_[i] = static_cast<std::int16_t>(element);
  }
  logTable_[1] = 0;
  return true;
}

int clsFiniteField::FindPrimitive() const { return FindPrimitiveIn(fieldSize_, modulus_); }

int clsFiniteField::Add(int a, int b) const {
  if (IsBinaryField()) return a ^ b;
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<int>(sum >= fieldSize_ ? sum - fieldSize_ : sum);
}

int clsFiniteField::Subtract(int a, int b) const {
  if (IsBinaryField()) return a ^ b;
  const std::int64_t difference = static_cast<std::int64_t>(a) - b;
  return static_cast<int>(difference < 0 ? difference + fieldSize_ : difference);
}

int clsFiniteField::Negate(int a) const {
  if (IsBinaryField() || a == 0) return a;
  return static_cast<int>(static_cast<std::int64_t>(fieldSize_) - a);
}

int clsFiniteField::LogAt(int a) const {
  CheckOperand(a);
  return logTable_[static_cast<std::size_t>(a)];
}

int clsFiniteField::ExpAt(int i) const {
  if (i < 0 || i >= MaxFieldSize) throw std::out_of_range("exponent table index " + std::to_string(i));
  return expTable_[static_cast<std::size_t>(i)];
}

int clsFiniteField::Multiply(int a, int b) const {
  CheckOperand(a);
  CheckOperand(b);
  if (a == 0 || b == 0) return 0;
  int s = LogAt(a) + LogAt(b);
  if (s >= fieldSize_ - 1) s -= fieldSize_ - 1;
  return ExpAt(s);
}

int clsFiniteField::Divide(int a, int b) const {
  CheckOperand(a);
  CheckOperand(b);
  if (a == 0 || b == 0) return 0;
  int d = LogAt(a) - LogAt(b);
  if (d < 0) d += fieldSize_ - 1;
  return ExpAt(d);
}

int clsFiniteField::Inverse(int a) const {
  CheckOperand(a);
  if (a == 0) return 0;
  return ExpAt((fieldSize_ - 1) - LogAt(a));
}

int clsFiniteField::Log(int a) const { return LogAt(a); }

int clsFiniteField::Exp(int i) const {
  if (fieldSize_ < 2) throw std::logic_error("finite field used before Init");
  const int order = fieldSize_ - 1;
  int j = i % order;
  if (j < 0) j += order;
  return ExpAt(j);
}

int clsFiniteField::MultiplyDirect(int a, int b) const {
  return MultiplyWithoutTables(fieldSize_, modulus_, a, b);
}

int clsFiniteField::InverseDirect(int a) const {
  if (a == 0) return 0;
  if (fieldSize_ == 2) return 1;
  if (fieldSize_ < 2 || IsBinaryField()) return 0;
  // Extended Euclid on (q, a): keeps t with t * a = r (mod q) for each remainder r.
  std::int64_t r0 = fieldSize_, r1 = ((a % fieldSize_) + fieldSize_) % fieldSize_;
  std::int64_t t0 = 0, t1 = 1;
  while (r1 != 0) {
    const std::int64_t quotient = r0 / r1;
    const std::int64_t r2 = r0 - quotient * r1;
    const std::int64_t t2 = t0 - quotient * t1;
    r0 = r1;
    r1 = r2;
    t0 = t1;
    t1 = t2;
  }
  std::int64_t inverse = t0 % fieldSize_;
  if (inverse < 0) inverse += fieldSize_;
  return static_cast<int>(inverse);
}

int clsFiniteField::DivideDirect(int a, int b) const {
  if (a == 0 || b == 0) return 0;
  if (fieldSize_ == 2) return 1;
  if (fieldSize_ < 2 || IsBinaryField()) return 0;
  return MultiplyWithoutTables(fieldSize_, modulus_, a, InverseDirect(b));
}
