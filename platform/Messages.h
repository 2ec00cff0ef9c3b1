// SPDX-License-Identifier: MIT
// Every text of the run-time library that a user can see, in one place.
#pragma once

namespace messages {
inline constexpr char kInvalidOp[] = "Ungültige Gleitkommaoperation";
inline constexpr char kZeroDivide[] = "Gleitkommadivision durch Null";
inline constexpr char kOutOfMemory[] = "Zu wenig Arbeitsspeicher";
// %s stands for the whole rejected text.
inline constexpr char kInvalidInteger[] = "'%s' ist kein gültiger Integerwert";
}  // namespace messages

// The lines that the calculation writes, word for word.
namespace texts {
inline constexpr char kNoSolution[] = "keine Lösung";
inline constexpr char kSmallestSolution[] = "Kleinste Lösung der Pellschen Gleichung";
inline constexpr char kXLabel[] = " x = ";
inline constexpr char kYLabel[] = " y = ";
inline constexpr char kDHeader[] = "D = ";
inline constexpr char kContinuedFraction[] = "Kettenbruch Wurzel(D) = ";
inline constexpr char kPeriodLength[] = "Periodenlänge = ";
}  // namespace texts

// The window's own texts; the application title is also the caption of its error boxes.
namespace window_texts {
inline constexpr char kApplicationTitle[] = "Pellsche Gleichung";
inline constexpr char kLabelCaption[] = "D = ";
inline constexpr char kButtonCaption[] = "Berechnen";
// The text that the input field holds at start, and the command-line tool's default.
inline constexpr char kDefaultInput[] = "1018879";
}  // namespace window_texts
