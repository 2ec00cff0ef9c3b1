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
