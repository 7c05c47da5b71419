#pragma once
// Arithmetic in a finite field GF(q): q prime, or q = 2^m with a reduction polynomial.
// Multiplication and division go through logarithm/antilogarithm tables built once by
// Init; the table-free forms exist for building those tables and for prime fields.

#include <array>
#include <cstdint>

class clsFiniteField {
public:
  static constexpr int MaxFieldSize = 16384;

  int FieldSize() const { return fieldSize_; }
  int Modulus() const { return modulus_; }
  int Generator() const { return generator_; }

  // Builds the tables. Returns false and keeps the previous state when q is outside
  // 2..16384, when a power-of-two q has no reduction polynomial, or when the generator
  // is not a primitive element of the field (which also catches a reducible polynomial
  // and a q that is not prime). generator 0 picks the smallest primitive element.
  bool Init(int q, int modulus, int generator);

  // Smallest primitive element of the current field, 0 when none is found.
  int FindPrimitive() const;

  int Add(int a, int b) const;
  int Subtract(int a, int b) const;
  int Negate(int a) const;

  // Table-driven; operands outside 0..16383 throw std::out_of_range.
  int Multiply(int a, int b) const;
  int Divide(int a, int b) const;  // division by zero yields 0
  int Inverse(int a) const;
  int Log(int a) const;
  int Exp(int i) const;  // any i, reduced modulo q - 1

  // Table-free forms.
  int MultiplyDirect(int a, int b) const;
  int DivideDirect(int a, int b) const;  // prime fields (and q = 2) only, else 0
  int InverseDirect(int a) const;        // prime fields (and q = 2) only, else 0

  bool IsBinaryField() const { return (fieldSize_ & (fieldSize_ - 1)) == 0; }

private:
  int LogAt(int a) const;
  int ExpAt(int i) const;

  int fieldSize_ = 0;
  int modulus_ = 0;
  int generator_ = 0;
  std::array<std::int16_t, MaxFieldSize> logTable_{};
  std::array<std::int16_t, MaxFieldSize> expTable_{};
};
