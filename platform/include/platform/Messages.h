// SPDX-License-Identifier: MIT
// Every text of the run-time library that a user can see, in one place.
#pragma once

namespace messages {
inline constexpr char kInvalidOp[] = "Ungültige Gleitkommaoperation";
inline constexpr char kZeroDivide[] = "Gleitkommadivision durch Null";
inline constexpr char kOutOfMemory[] = "Zu wenig Arbeitsspeicher";
// {} stands for the whole rejected text.
inline constexpr char kInvalidInteger[] = "'{}' ist kein gültiger Integerwert";
// {} stands for the whole text of a decimal numeral beyond 63 bits.
inline constexpr char kOutOfInt64Range[] =
    "'{}' liegt außerhalb des Bereichs von -9223372036854775807 bis 9223372036854775807";
// An exception of a kind the run-time library does not know.
inline constexpr char kUnknownError[] = "Unbekannter Fehler";
}  // namespace messages
