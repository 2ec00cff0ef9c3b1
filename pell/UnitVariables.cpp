// SPDX-License-Identifier: MIT
// The unit variables and the one place that creates and frees them.
#include "pell/UnitVariables.h"

#include <memory>

std::unique_ptr<TInteger> SolutionX;
std::unique_ptr<TInteger> SolutionY;
std::unique_ptr<TPell> Solver;
std::unique_ptr<TInteger> CheckX;
std::unique_ptr<TInteger> CheckY;

namespace {

void FreeUnitVariables() noexcept {
  SolutionX.reset();
  SolutionY.reset();
  Solver.reset();
  CheckX.reset();
  CheckY.reset();
}

}  // namespace

// A failed creation (exhausted memory) frees what was created before it,
// since the destructor of a guard under construction does not run.
TUnitVariables::TUnitVariables() try {
  SolutionX = std::make_unique<TInteger>();
  SolutionY = std::make_unique<TInteger>();
  Solver = std::make_unique<TPell>();
  CheckX = std::make_unique<TInteger>();
  CheckY = std::make_unique<TInteger>();
} catch (...) {
  FreeUnitVariables();
  throw;
}

TUnitVariables::~TUnitVariables() {
  FreeUnitVariables();
}
