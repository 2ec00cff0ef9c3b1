// SPDX-License-Identifier: MIT
// Conversion of a text to a 32-bit Integer, as the run-time library does it.
#pragma once

#include <string>

#include "platform/Types.h"

// Accepts leading spaces, an optional "-" or "+", then a decimal numeral in
// -2147483648 ... 2147483647 or a hexadecimal one ("$", "x", "X", "0x" or "0X"
// followed by at most eight significant hexadecimal digits, taken as a 32-bit
// pattern), and nothing after it. Anything else raises EConvertError with the
// message "'<text>' ist kein gültiger Integerwert".
Integer StrToInt(const std::string& text);

// StrToInt for every D that pell takes with --any-d: a text that StrToInt
// accepts keeps its value; a decimal numeral that it refuses only for its
// size (after the same leading spaces and sign) is taken as a whole number of
// magnitude up to 2^63 - 1. Hexadecimal numerals stay 32-bit patterns: "$"
// and "0x" texts of more than eight significant digits are refused as there.
// A decimal numeral of larger magnitude raises EConvertError with the message
// "'<text>' liegt außerhalb des Bereichs von -9223372036854775807 bis
// 9223372036854775807"; any other refused text StrToInt's.
Int64 StrToInt64(const std::string& text);
