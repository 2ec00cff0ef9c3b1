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

// The headings of the solutions that --solutions and --norm ask for; "{}"
// takes the number of the solution, of the class and N, in that order.
namespace texts {
inline constexpr char kNthSolution[] = "{}. Lösung der Pellschen Gleichung";
inline constexpr char kSmallestOfClass[] = "Kleinste Lösung der Klasse {} von x² - D·y² = {}";
inline constexpr char kNthOfClass[] = "{}. Lösung der Klasse {} von x² - D·y² = {}";
// The label of a negative x: its digits follow as those of |x|.
inline constexpr char kNegativeXLabel[] = " x = -";
}  // namespace texts
