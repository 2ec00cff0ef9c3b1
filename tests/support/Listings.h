// SPDX-License-Identifier: MIT
// Whole listings that several layers must show line for line: the run, the
// command-line tool and the window. Each line is written out as the user sees
// it; the solution of D = 61 is x = 1766319049, y = 226153980, and
// 1766319049² − 61·226153980² = 1.
#pragma once

#include <string>
#include <vector>

namespace listings {

// Everything a run of the text "61" lists.
inline const std::vector<std::string> kRun61 = {
    "D = 61",
    "",
    "Kettenbruch Wurzel(D) = ",
    "[7, 1; 4; 3; 1; 2; 2; 1; 3; 4; 1; 14; ]",
    "Periodenlänge = 11",
    "",
    "Kleinste Lösung der Pellschen Gleichung",
    " x = ",
    "  1766319049    ",
    " y = ",
    "  226153980    ",
};

// Everything a run of the text "2" lists: the smallest D with a solution.
inline const std::vector<std::string> kRun2 = {
    "D = 2",
    "",
    "Kettenbruch Wurzel(D) = ",
    "[1, 2; ]",
    "Periodenlänge = 1",
    "",
    "Kleinste Lösung der Pellschen Gleichung",
    " x = ",
    "  3    ",
    " y = ",
    "  2    ",
};

// Everything a run of the text "3" lists: an even period.
inline const std::vector<std::string> kRun3 = {
    "D = 3",
    "",
    "Kettenbruch Wurzel(D) = ",
    "[1, 1; 2; ]",
    "Periodenlänge = 2",
    "",
    "Kleinste Lösung der Pellschen Gleichung",
    " x = ",
    "  2    ",
    " y = ",
    "  1    ",
};

// Everything a run of the text "4" lists: a perfect square, without a solution.
inline const std::vector<std::string> kRun4 = {
    "D = 4", "", "Kettenbruch Wurzel(D) = ", "[2, ]", "Periodenlänge = 0", "", "keine Lösung",
};

}  // namespace listings
