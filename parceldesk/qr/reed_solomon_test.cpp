/*
 * Checks the Reed-Solomon encoder against known QR generator coefficients and check symbols. It
 * also checks the root property over prime fields and GF(2^m), and that invalid set-ups and bad
 * input are refused without changing the stored code. Fields come from MakeField, and the prime
 * sizes here pass modulus 0.
 */
#include "reed_solomon.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

std::shared_ptr<clsFiniteField> MakeField(int q, int modulus) {
  auto field = std::make_shared<clsFiniteField>();
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns a
  // value; the field is handed back even if its Init fails.
  EXPECT_TRUE(field->Init(q, modulus, 0));
  return field;
}

// Value of the codeword polynomial (coefficient i at index i) at x.
int Evaluate(const clsFiniteField& field, const std::vector<std::int32_t>& codeword, int x) {
  int value = 0;
  // Horner's rule from the highest index, so codeword[0] ends up as the constant term.
  for (std::size_t i = codeword.size(); i-- > 0;) value = field.Add(field.Multiply(value, x), codeword[i]);
  return value;
}

TEST(ReedSolomonInit, GeneratorPolynomialForSevenCheckSymbols) {
  clsReedSolomon coder;
  // Generator 0 with no stored element falls back to the field's own generator, which the next
  // line expects to be 2.
  ASSERT_TRUE(coder.Init(1, 7, MakeField(256, 285), 0, 0));
  EXPECT_EQ(coder.Generator(), 2);
  const int expected[] = {1, 127, 122, 154, 164, 11, 68, 117};  // degree 7 down to 0
  for (int degree = 7; degree >= 0; --degree) EXPECT_EQ(coder.GeneratorCoefficient(degree), expected[7 - degree]);
  // Every degree above r reads as zero, up to the last index of the array.
  EXPECT_EQ(coder.GeneratorCoefficient(8), 0);
  EXPECT_EQ(coder.GeneratorCoefficient(1023), 0);
}

TEST(ReedSolomonInit, SingleCheckSymbolIsOneLinearFactor) {
  clsReedSolomon coder;
  const auto field = MakeField(7, 0);
  ASSERT_TRUE(coder.Init(4, 1, field, 3, 2));
  EXPECT_EQ(coder.GeneratorCoefficient(1), 1);
  // The root is 3^2 = 9 = 2 in GF(7), and the factor x - 2 has constant term -2 = 5.
  EXPECT_EQ(coder.GeneratorCoefficient(0), field->Negate(2));  // -(3^2) = -2 = 5
  EXPECT_EQ(coder.GeneratorCoefficient(0), 5);
}

TEST(ReedSolomonInit, RejectsInvalidShapesAndKeepsTheCode) {
  struct Case {
    int k, r, c;
  };
  // Each case breaks one rule: 1000 + 25 exceeds 1024 positions, k or r is not positive, or the
  // first root is negative.
  const Case cases[] = {{1000, 25, 0}, {0, 10, 0}, {10, 0, 0}, {-1, 10, 0}, {10, 10, -1}};
  for (const Case& c : cases) {
    clsReedSolomon coder;
    ASSERT_TRUE(coder.Init(16, 10, MakeField(256, 285), 0, 0));
    // nullptr keeps the field from the first Init, so only the shape can make this fail.
    EXPECT_FALSE(coder.Init(c.k, c.r, nullptr, 0, c.c)) << c.k << " " << c.r << " " << c.c;
    EXPECT_EQ(coder.DataLength(), 16);
    EXPECT_EQ(coder.EcLength(), 10);
    EXPECT_EQ(coder.FirstRoot(), 0);
  }
  clsReedSolomon coder;
  // 1000 + 24 is exactly 1024, the largest codeword allowed.
  EXPECT_TRUE(coder.Init(1000, 24, MakeField(256, 285), 0, 0));
  EXPECT_FALSE(coder.Init(1000, 25, nullptr, 0, 0));

  clsReedSolomon withoutField;
  // No field was ever given, so there is nothing to fall back on.
  EXPECT_FALSE(withoutField.Init(4, 4, nullptr, 0, 0));
  EXPECT_FALSE(withoutField.Init(4, 4, MakeField(7, 0), 7, 0));  // element outside GF(7)
}

TEST(ReedSolomonInit, ReinitialisingRebuildsThePolynomial) {
  clsReedSolomon coder;
  ASSERT_TRUE(coder.Init(1, 10, MakeField(256, 285), 0, 0));
  ASSERT_TRUE(coder.Init(1, 7, nullptr, 0, 0));
  // The degree-7 polynomial replaced the degree-10 one. Coefficient 6 matches the 127 of the
  // direct seven-symbol test, and degrees 8 to 10 were cleared.
  EXPECT_EQ(coder.GeneratorCoefficient(6), 127);
  EXPECT_EQ(coder.GeneratorCoefficient(7), 1);
  for (int i = 8; i <= 10; ++i) EXPECT_EQ(coder.GeneratorCoefficient(i), 0) << i;
}

TEST(ReedSolomonEncode, QrVersionOneMediumCodeword) {
  clsReedSolomon coder;
  ASSERT_TRUE(coder.Init(16, 10, MakeField(256, 285), 0, 0));
  const int data[] = {16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
  std::vector<std::int32_t> codeword(26, 0);
  // Data goes in highest degree first, so data[0] is the coefficient of x^25. The check symbols
  // are read back the same way, from index 9 down.
  for (int i = 0; i < 16; ++i) codeword[static_cast<std::size_t>(25 - i)] = data[i];
  coder.Encode(codeword);
  const int check[] = {165, 36, 212, 193, 237, 54, 199, 135, 44, 85};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(codeword[static_cast<std::size_t>(9 - i)], check[i]) << i;
  for (int i = 0; i < 16; ++i) EXPECT_EQ(codeword[static_cast<std::size_t>(25 - i)], data[i]) << "data changed";

  // The same set-up encodes any number of codewords.
  coder.Encode(codeword);
  // Encoding the filled codeword again reads only its data and gives the same first check symbol.
  EXPECT_EQ(codeword[9], 165);
}

// Every codeword is a multiple of the generator polynomial, so it vanishes at each of
// the code's roots b^c ... b^(c+r-1), in prime fields (where negation matters) as well
// as in GF(2^m).
TEST(ReedSolomonEncode, CodewordsVanishAtTheRoots) {
  struct Case {
    int q, modulus, k, r, b, c;
  };
  // b 0 selects the field's generator, and c moves the first root.
  const Case cases[] = {{13, 0, 5, 4, 2, 1},   {257, 0, 40, 20, 3, 5},     {256, 285, 30, 16, 2, 0},
                        {256, 285, 10, 6, 3, 7}, {16384, 0x4443, 900, 124, 0, 1}, {7, 0, 3, 3, 0, 0}};
  std::mt19937 random(7);
  for (const Case& c : cases) {
    const auto field = MakeField(c.q, c.modulus);
    clsReedSolomon coder;
    ASSERT_TRUE(coder.Init(c.k, c.r, field, c.b, c.c));
    std::vector<std::int32_t> codeword(static_cast<std::size_t>(c.k + c.r), 0);
    for (int i = c.r; i < c.k + c.r; ++i)
      codeword[static_cast<std::size_t>(i)] = static_cast<int>(random() % static_cast<unsigned>(c.q));
    coder.Encode(codeword);
    for (int i = 0; i < c.r; ++i)
      EXPECT_EQ(Evaluate(*field, codeword, field->Exp((c.c + i) * field->Log(coder.Generator()))), 0)
          << "q=" << c.q << " root " << i;
  }
}

TEST(ReedSolomonEncode, BadUseThrows) {
  clsReedSolomon coder;
  std::vector<std::int32_t> codeword(26, 0);
  EXPECT_THROW(coder.Encode(codeword), std::logic_error);
  ASSERT_TRUE(coder.Init(16, 10, MakeField(256, 285), 0, 0));
  std::vector<std::int32_t> tooShort(25, 0);
  EXPECT_THROW(coder.Encode(tooShort), std::out_of_range);
  // A symbol far outside GF(256) makes the field throw during the division.
  codeword[25] = 70000;
  EXPECT_THROW(coder.Encode(codeword), std::out_of_range);
  EXPECT_EQ(codeword[0], 0) << "check symbols written despite the error";
  EXPECT_THROW(coder.GeneratorCoefficient(1024), std::out_of_range);
  EXPECT_THROW(coder.GeneratorCoefficient(-1), std::out_of_range);
}

}  // namespace
