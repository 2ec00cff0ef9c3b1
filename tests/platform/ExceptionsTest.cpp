// SPDX-License-Identifier: MIT
// ExceptionDisplayText: the message of every kind of exception, and the full
// stop that is appended only after a last character whose code is above ".".
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>

#include "TableRows.h"
#include "platform/Exceptions.h"

namespace {

struct DisplayCase {
  const char* name;
  std::exception_ptr error;
  const char* text;
  friend void PrintTo(const DisplayCase& row, std::ostream* os) { *os << row.name; }
};

// A message of the run-time library's own kind, with the given text.
std::exception_ptr Message(const char* text) {
  return std::make_exception_ptr(Exception(text));
}

class ExceptionDisplayTextTableTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ExceptionDisplayTextTableTest, ShowsMessageWithFullStopAboveDot) {
  EXPECT_EQ(ExceptionDisplayText(GetParam().error), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    , ExceptionDisplayTextTableTest,
    ::testing::Values(
        // The last character against "." (code 46): at or below it the
        // message stays as it is, from "/" (47) on it gets a full stop.
        DisplayCase{"EndsInFullStop", Message("Ende."), "Ende."},
        DisplayCase{"EndsInMinus", Message("Ende-"), "Ende-"},
        DisplayCase{"EndsInComma", Message("Ende,"), "Ende,"},
        DisplayCase{"EndsInSpace", Message("Ende "), "Ende "},
        DisplayCase{"EndsInExclamationMark", Message("Ende!"), "Ende!"},
        DisplayCase{"EndsInSlash", Message("Ende/"), "Ende/."},
        DisplayCase{"EndsInZero", Message("Ende 0"), "Ende 0."},
        DisplayCase{"EndsInLetter", Message("Ende"), "Ende."},
        // "ö" is C3 B6 in UTF-8: its last byte, compared unsigned, is above ".".
        DisplayCase{"EndsInUmlaut", Message("Malmö"), "Malmö."},
        DisplayCase{"Empty", Message(""), ""},
        // Every kind of exception that can end a run, and one of no known kind.
        DisplayCase{"ConvertError",
                    std::make_exception_ptr(EConvertError("'abc' ist kein gültiger Integerwert")),
                    "'abc' ist kein gültiger Integerwert."},
        DisplayCase{"InvalidOp", std::make_exception_ptr(EInvalidOp()),
                    "Ungültige Gleitkommaoperation."},
        DisplayCase{"ZeroDivide", std::make_exception_ptr(EZeroDivide()),
                    "Gleitkommadivision durch Null."},
        DisplayCase{"BadAlloc", std::make_exception_ptr(std::bad_alloc()),
                    "Zu wenig Arbeitsspeicher."},
        DisplayCase{"RuntimeError", std::make_exception_ptr(std::runtime_error("Datei fehlt")),
                    "Datei fehlt."},
        DisplayCase{"ForeignInt", std::make_exception_ptr(42), "Unbekannter Fehler."}),
    RowName());

}  // namespace

// Caught as any std::exception, the run-time library's exception still says
// what the user would read.
TEST(ExceptionTest, WhatGivesTheMessage) {
  try {
    throw EConvertError("'abc' ist kein gültiger Integerwert");
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "'abc' ist kein gültiger Integerwert");
  }
}
