// SPDX-License-Identifier: MIT
// The unit variables of UPell hold live objects only during ShowSolution:
// after every call, however it ended, all five are empty.
#pragma once

#include <gtest/gtest.h>

#include "pell/UPell.h"

inline ::testing::AssertionResult UnitVariablesAreEmpty() {
  if (SolutionX || SolutionY || Solver || CheckX || CheckY) {
    return ::testing::AssertionFailure()
           << "live objects left: SolutionX " << (SolutionX != nullptr) << ", SolutionY "
           << (SolutionY != nullptr) << ", Solver " << (Solver != nullptr) << ", CheckX "
           << (CheckX != nullptr) << ", CheckY " << (CheckY != nullptr);
  }
  return ::testing::AssertionSuccess();
}
