// SPDX-License-Identifier: MIT
// The lines that the calculation writes, word for word.
#pragma once

namespace texts {
inline constexpr char kNoSolution[] = "keine Lösung";
inline constexpr char kSmallestSolution[] = "Kleinste Lösung der Pellschen Gleichung";
inline constexpr char kXLabel[] = " x = ";
inline constexpr char kYLabel[] = " y = ";
inline constexpr char kDHeader[] = "D = ";
inline constexpr char kContinuedFraction[] = "Kettenbruch Wurzel(D) = ";
inline constexpr char kPeriodLength[] = "Periodenlänge = ";
}  // namespace texts
