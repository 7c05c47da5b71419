/*
 * Exercises clsFiniteField through its public calls. The Init cases check what is refused, that a
 * refused Init leaves an earlier GF(256) as it was, and which generator is picked. The arithmetic
 * cases compare the log and antilog tables with the table-free forms over prime and binary fields.
 * They also check bounds: operands are limited by the 16384-entry tables, and an uninitialised
 * field throws.
 */
#include "finite_field.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// EXPECT_TRUE rather than ASSERT: a failed Init is reported, but the field is still returned and
// the caller's checks run.
clsFiniteField MakeField(int q, int modulus, int generator = 0) {
  clsFiniteField field;
  EXPECT_TRUE(field.Init(q, modulus, generator)) << "q=" << q << " modulus=" << modulus;
  return field;
}

TEST(FiniteFieldInit, RejectsInvalidSetUpAndKeepsThePreviousField) {
  struct Case {
    int q, modulus, generator;
  };
  const Case cases[] = {
      {1, 0, 0},          // too small
      {16385, 0, 0},      // too large
      {16384, 0, 0},      // power of two without a polynomial
      {7, 0, 2},          // 2 has order 3 in GF(7)
      {7, 0, 7},          // generator outside the field
      {7, 0, -1},         // generator outside the field
      {16, 0b10001, 0},   // x^4 + 1 is reducible
      {16384, 0x4000, 0}, // x^14 alone: no element ever returns to 1
      {15, 0, 0},         // not a prime
  };
  for (const Case& c : cases) {
    // Each case gets a fresh GF(256), so every refusal is checked against the same known state.
    clsFiniteField field = MakeField(256, 285, 2);
    EXPECT_FALSE(field.Init(c.q, c.modulus, c.generator)) << c.q << " " << c.modulus << " " << c.generator;
    EXPECT_EQ(field.FieldSize(), 256);
    EXPECT_EQ(field.Modulus(), 285);
    EXPECT_EQ(field.Generator(), 2);
    // 2 times 128 is x^8, which is reduced by 285: 256 XOR 285 = 29. A matching product shows the
    // tables survived the refused Init.
    EXPECT_EQ(field.Multiply(2, 128), 29);
  }
}

TEST(FiniteFieldInit, TwoElementFieldIgnoresModulusAndGenerator) {
  clsFiniteField field;
  ASSERT_TRUE(field.Init(2, 12345, 678));
  EXPECT_EQ(field.Generator(), 1);
  EXPECT_EQ(field.Modulus(), 2);
  EXPECT_EQ(field.Multiply(1, 1), 1);
  EXPECT_EQ(field.Inverse(1), 1);
  EXPECT_EQ(field.Exp(5), 1);
}

TEST(FiniteFieldInit, SevenElementTables) {
  const clsFiniteField field = MakeField(7, 0);
  // For order 6, Init tests exponents 3 and 2. Since 2^3 = 8 = 1 (mod 7), 2 is rejected, while 3^3
  // = 6 and 3^2 = 2 make 3 primitive.
  EXPECT_EQ(field.Generator(), 3);
  EXPECT_EQ(field.Modulus(), 7);
  const int powers[] = {1, 3, 2, 6, 4, 5};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(field.Exp(i), powers[i]) << i;
    if (i > 0) {
      EXPECT_EQ(field.Log(powers[i]), i);
    }
  }
  EXPECT_EQ(field.Log(1), 0);
  EXPECT_EQ(field.Inverse(1), 1);  // read from the last exponent entry
}

TEST(FiniteFieldInit, QrFieldTables) {
  const clsFiniteField field = MakeField(256, 285);
  EXPECT_EQ(field.Generator(), 2);
  EXPECT_EQ(field.FindPrimitive(), 2);
  EXPECT_EQ(field.Multiply(2, 128), 29);
  EXPECT_EQ(field.MultiplyDirect(2, 128), 29);
  EXPECT_EQ(field.Exp(8), 29);
  EXPECT_EQ(field.Exp(9), 58);
  EXPECT_EQ(field.Log(29), 8);
  EXPECT_EQ(field.Exp(255), 1);
  // In C++, -1 % 255 is -1, which Exp lifts to 254. -256 % 255 also gives -1, hence the same
  // entry.
  EXPECT_EQ(field.Exp(-1), field.Exp(254));
  EXPECT_EQ(field.Exp(-1), 142);  // the inverse of 2
  EXPECT_EQ(field.Exp(-256), field.Exp(254));
  EXPECT_EQ(field.Inverse(1), 1);
  EXPECT_EQ(field.Inverse(2), 142);
  EXPECT_EQ(field.Divide(5, 0), 0);
  EXPECT_EQ(field.Divide(0, 5), 0);
  // In a binary field, addition and subtraction are both XOR (0x53 ^ 0xCA = 0x99), so each element
  // is its own negative.
  EXPECT_EQ(field.Add(0x53, 0xCA), 0x99);
  EXPECT_EQ(field.Subtract(0x53, 0xCA), 0x99);
  EXPECT_EQ(field.Negate(0x53), 0x53);
}

TEST(FiniteFieldInit, PicksTheSmallestPrimitiveElement) {
  // Under x^8 + x^4 + x^3 + x + 1 the element 2 has order 51; 3 is primitive.
  EXPECT_EQ(MakeField(256, 0x11B).Generator(), 3);
  EXPECT_EQ(MakeField(13, 0).Generator(), 2);
  EXPECT_EQ(MakeField(16381, 0).Generator(), 2);
}

TEST(FiniteFieldInit, LargestBinaryField) {
  clsFiniteField field;
  ASSERT_TRUE(field.Init(16384, 0x4443, 0));  // x^14 + x^10 + x^6 + x + 1
  EXPECT_EQ(field.FieldSize(), 16384);
  EXPECT_EQ(field.Generator(), 2);
  // 16383 is 0 modulo q - 1 = 16383, so entry 0, which is 1, comes back.
  EXPECT_EQ(field.Exp(16383), 1);
  EXPECT_EQ(field.Multiply(16383, field.Inverse(16383)), 1);
}

// Table-driven arithmetic must agree with the direct computation everywhere, and
// division must undo multiplication; checked over fields of both kinds.
TEST(FiniteFieldArithmetic, TablesAgreeWithDirectComputation) {
  struct Case {
    int q, modulus, stride;
  };
  // The stride thins the two largest fields: 16381 with stride 97 tests 169 values per operand,
  // about 28,600 pairs instead of some 268 million.
  const Case cases[] = {{7, 0, 1},      {13, 0, 1},  {16, 0b10011, 1}, {256, 285, 1},
                        {256, 0x11B, 1}, {16381, 0, 97}, {16384, 0x4443, 89}};
  for (const Case& c : cases) {
    const clsFiniteField field = MakeField(c.q, c.modulus);
    for (int a = 0; a < c.q; a += c.stride) {
      for (int b = 0; b < c.q; b += c.stride) {
        const int product = field.Multiply(a, b);
        ASSERT_EQ(product, field.MultiplyDirect(a, b)) << c.q << ": " << a << "*" << b;
        if (b != 0) {
          ASSERT_EQ(field.Divide(product, b), a) << c.q << ": " << a << "*" << b;
        }
      }
      if (a != 0) {
        ASSERT_EQ(field.Multiply(a, field.Inverse(a)), 1) << c.q << ": " << a;
        ASSERT_EQ(field.Exp(field.Log(a)), a) << c.q << ": " << a;
      }
    }
  }
}

TEST(FiniteFieldArithmetic, PrimeFieldAdditionWraps) {
  const clsFiniteField field = MakeField(7, 0);
  EXPECT_EQ(field.Add(5, 4), 2);
  EXPECT_EQ(field.Add(3, 3), 6);
  EXPECT_EQ(field.Subtract(2, 5), 4);
  EXPECT_EQ(field.Negate(3), 4);
  EXPECT_EQ(field.Negate(0), 0);
  EXPECT_EQ(field.Add(field.Negate(6), 6), 0);
}

TEST(FiniteFieldArithmetic, DirectDivisionInPrimeFieldsOnly) {
  const clsFiniteField prime = MakeField(13, 0);
  for (int a = 0; a < 13; ++a)
    for (int b = 1; b < 13; ++b) {
      EXPECT_EQ(prime.DivideDirect(a, b), prime.Divide(a, b)) << a << "/" << b;
      EXPECT_EQ(prime.InverseDirect(b), prime.Inverse(b)) << b;
    }
  EXPECT_EQ(prime.DivideDirect(4, 0), 0);
  EXPECT_EQ(prime.InverseDirect(0), 0);

  const clsFiniteField binary = MakeField(256, 285);
  for (int a : {0, 1, 2, 77, 255})
    for (int b : {0, 1, 3, 200}) {
      // Binary fields take the IsBinaryField early return, so every quotient and inverse here is
      // 0.
      EXPECT_EQ(binary.DivideDirect(a, b), 0);
      EXPECT_EQ(binary.InverseDirect(b), 0);
    }
}

TEST(FiniteFieldArithmetic, OperandsOutsideTheTablesThrow) {
  const clsFiniteField field = MakeField(256, 285);
  EXPECT_THROW(field.Multiply(16384, 1), std::out_of_range);
  EXPECT_THROW(field.Multiply(1, -1), std::out_of_range);
  EXPECT_THROW(field.Divide(20000, 3), std::out_of_range);
  EXPECT_THROW(field.Divide(3, 16384), std::out_of_range);
  EXPECT_THROW(field.Inverse(-5), std::out_of_range);
  EXPECT_THROW(field.Log(16384), std::out_of_range);
  EXPECT_THROW(field.Log(-1), std::out_of_range);
  // 16383 is the last table index, so it is accepted in GF(256) too; the check is on table bounds,
  // not field size.
  EXPECT_NO_THROW(field.Log(16383));
}

TEST(FiniteFieldArithmetic, UninitialisedFieldThrowsInsteadOfReadingOutside) {
  const clsFiniteField field;
  EXPECT_THROW(field.Exp(3), std::logic_error);
  // fieldSize_ is still 0, so Exp refuses before reading. Inverse passes the operand check and
  // then asks for index (0 - 1) - 0 = -1, which ExpAt rejects.
  EXPECT_THROW(field.Inverse(3), std::out_of_range);
}

// A smaller field set up after a larger one must not keep the larger one's entries:
// they would point outside the smaller field's exponent range.
TEST(FiniteFieldArithmetic, ShrinkingTheFieldClearsOldEntries) {
  clsFiniteField field = MakeField(16384, 0x4443);
  ASSERT_TRUE(field.Init(7, 0, 0));
  // Init zeroes both tables first, so the old log of 9000 is gone and reads as 0.
  EXPECT_EQ(field.Log(9000), 0);
  EXPECT_NO_THROW(field.Inverse(9000));
  EXPECT_NO_THROW(field.Divide(3, 9000));
  // log 3 = 1 and log 5 = 5; their sum 6 wraps to 0 and gives 1, matching 15 = 1 (mod 7).
  EXPECT_EQ(field.Multiply(3, 5), 1);
}

}  // namespace
