// SPDX-License-Identifier: MIT
// The listing of the solutions that follow the fundamental one, and of the
// classes of x² - D·y² = N: a heading per solution, then x and y in lines of
// 50 digits, each solution checked before it is listed.
#pragma once

#include <cstddef>
#include <vector>

#include "bigint/UBigInteger.h"
#include "pell/SolutionShown.h"
#include "platform/Strings.h"
#include "platform/Types.h"

// What a run is asked to list beyond the fundamental solution.
struct TSolutionRequest {
  // How many solutions of each class, from its fundamental one on.
  Integer solutions = 1;
  // The right-hand side N; 1 is the Pell equation, whose listing begins
  // with its fundamental solution, not with the trivial (1, 0).
  Integer norm = 1;
  // The longest cycle that the search for the classes goes through.
  std::size_t longestCycle = 0;
  // Whether the texts of x and y are kept for the caller (JSON), beside
  // the lines.
  bool keepTexts = false;
  // Whether solutions and norm were asked for: the JSON names the norm, and
  // the class of each solution where both were.
  bool solutionsGiven = false;
  bool normGiven = false;

  // Whether the listing is the plain one of the fundamental solution alone.
  bool Plain() const { return !solutionsGiven && !normGiven; }
};

// For D > 1 no square and (unitX, unitY) its fundamental solution, already
// checked: the requested solutions of each class of x² - D·y² = N, or
// "keine Lösung". Says which (lines Requested, NoClass, CycleTooLong or
// CheckFailed), with the texts of what it listed when the request keeps
// them, and for N = 1 the first solution as the pair.
TSolutionShown ShowRequestedSolutions(TStrings& items, Int64 d, const TInteger& unitX,
                                      const TInteger& unitY, const TSolutionRequest& request);

// For D a perfect square >= 1 and N != 1: the finitely many solutions, each
// the only member of its class (a square D has no unit but ±1), so
// request.solutions does not add to them; or "keine Lösung".
TSolutionShown ShowSquareNormSolutions(TStrings& items, Int64 d, const TSolutionRequest& request);
