// SPDX-License-Identifier: MIT
// The five unit variables of one solution, alive for one scope.
#pragma once

#include "pell/UPell.h"

// Creates SolutionX, SolutionY, Solver, CheckX and CheckY, in this order, and
// frees them in the same order when the scope ends, however it ends. Only one
// may live at a time: the variables are the unit's, not the guard's.
class TUnitVariables {
 public:
  TUnitVariables();
  ~TUnitVariables();
  TUnitVariables(const TUnitVariables&) = delete;
  TUnitVariables& operator=(const TUnitVariables&) = delete;
};
