// SPDX-License-Identifier: MIT
// StrToInt: the texts a run accepts as D, and the ones it rejects.
#include <gtest/gtest.h>

#include <string>

#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

namespace {

struct AcceptedText {
  std::string text;
  Integer value;
};

TEST(StrToIntTest, ConvertsAcceptedTexts) {
  const AcceptedText table[] = {
      // Decimal, to both ends of 32 bits; leading zeros and spaces are free.
      {"0", 0},
      {"61", 61},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"+2147483647", 2147483647},
      {"-0", 0},
      {"+0", 0},
      {"00", 0},
      {"0000000000002147483647", 2147483647},
      {" 61", 61},
      {"   -61", -61},
      {" +61", 61},
      // Hexadecimal after "$", "x", "X", "0x", "0X", as a 32-bit pattern.
      {"$3D", 61},
      {"x3d", 61},
      {"X3d", 61},
      {"0x3D", 61},
      {"0X3d", 61},
      {"$0", 0},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", -2147483647 - 1},
      {"$FFFFFFFF", -1},
      {"$ffffffff", -1},
      {"-$80000000", -2147483647 - 1},
      {"-$FFFFFFFF", 1},
      {"-$1", -1},
      {"+$10", 16},
      {" -0x10", -16},
      // Leading zeros do not count toward the eight digits.
      {"$000000001", 1},
      {"$00000000FFFFFFFF", -1},
      {"0x0000000080000000", -2147483647 - 1},
  };
  for (const AcceptedText& row : table) {
    SCOPED_TRACE("text '" + row.text + "'");
    EXPECT_EQ(StrToInt(row.text), row.value);
  }
}

TEST(StrToIntTest, RejectsOtherTexts) {
  const std::string table[] = {// Outside 32 bits.
                               "2147483648", "-2147483649", "+2147483648", "99999999999999999999",
                               "$100000000", "$1FFFFFFFF", "-$100000000", "0x123456789",
                               // Nothing to convert, or a sign or prefix without digits.
                               "", " ", "   ", "+", "-", "$", "x", "0x", "-$", "+0x",
                               // Spaces and tabs anywhere but in front, other characters.
                               "61 ", "- 61", "+ 61", "$ 3D", "\t61", "61\t", " \t61", "6 1", "1e3",
                               "3.0", "61,", "--61", "+-61", "-+61", "$3G", "0x3g", "$$3D", "0xx3D",
                               "00x3D", "x-3D", "abc", "٣"};
  for (const std::string& text : table) {
    SCOPED_TRACE("text '" + text + "'");
    try {
      StrToInt(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text + "' ist kein gültiger Integerwert");
    }
  }
}

TEST(StrToIntTest, NamesRejectedTextInMessage) {
  try {
    StrToInt("abc");
    FAIL() << "accepted 'abc'";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Message(), "'abc' ist kein gültiger Integerwert");
    EXPECT_EQ(ExceptionDisplayText(std::current_exception()),
              "'abc' ist kein gültiger Integerwert.");
  }
}

// The window's values stay; decimal numerals beyond 32 bits go on to 63.
TEST(StrToInt64Test, ConvertsTheWindowsTextsAndLongerDecimals) {
  const struct {
    std::string text;
    Int64 value;
  } table[] = {{"61", 61},
               {"$FFFFFFFF", -1},
               {" -$80000000", -2147483648},
               {"2147483647", 2147483647},
               {"2147483648", 2147483648},
               {"  +2147483648", 2147483648},
               {"-2147483649", -2147483649},
               {"000000000000000000000009223372036854775807", INT64_MAX},
               {"9223372036854775807", INT64_MAX},
               {"-9223372036854775807", -INT64_MAX}};
  for (const auto& row : table) {
    SCOPED_TRACE("text '" + row.text + "'");
    EXPECT_EQ(StrToInt64(row.text), row.value);
  }
}

TEST(StrToInt64Test, NamesTheRangeForADecimalBeyond63Bits) {
  for (const std::string text :
       {"9223372036854775808", "-9223372036854775808", " +99999999999999999999999"}) {
    SCOPED_TRACE("text '" + text + "'");
    try {
      StrToInt64(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text +
                                     "' liegt außerhalb des Bereichs von -9223372036854775807 bis "
                                     "9223372036854775807");
    }
  }
}

// Hexadecimal stays 32-bit, and what is no numeral is refused as the window does.
TEST(StrToInt64Test, RefusesOtherTextsAsTheWindowDoes) {
  for (const std::string text : {"$100000000", "0x123456789", "", "-", "99999999999999999999x",
                                 "9223372036854775808 ", "1e20", " - 5"}) {
    SCOPED_TRACE("text '" + text + "'");
    try {
      StrToInt64(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
      EXPECT_EQ(error.Message(), "'" + text + "' ist kein gültiger Integerwert");
    }
  }
}

}  // namespace
