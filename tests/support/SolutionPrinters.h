// SPDX-License-Identifier: MIT
// How failure messages show what ShowSolution says it wrote: by name and in
// decimal, not as bytes.
#pragma once

#include <ostream>

#include "pell/SolutionShown.h"

inline void PrintTo(const TDecimalPair& pair, std::ostream* os) {
  *os << "x = " << pair.x << ", y = " << pair.y;
}

inline void PrintTo(TSolutionLines lines, std::ostream* os) {
  switch (lines) {
    case TSolutionLines::Pair:
      *os << "Pair";
      return;
    case TSolutionLines::SolverFailed:
      *os << "SolverFailed";
      return;
    case TSolutionLines::CheckFailed:
      *os << "CheckFailed";
      return;
    case TSolutionLines::Requested:
      *os << "Requested";
      return;
    case TSolutionLines::NoClass:
      *os << "NoClass";
      return;
    case TSolutionLines::CycleTooLong:
      *os << "CycleTooLong";
      return;
  }
}
