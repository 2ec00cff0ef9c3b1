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

}  // namespace listings
