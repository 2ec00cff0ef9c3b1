// SPDX-License-Identifier: MIT
// The continued fraction of √D that a run lists, and the run's decision
// whether D goes to the solver.
#pragma once

#include <vector>

#include "platform/Types.h"

// The partial quotients that a run lists for D: a(0), then a(1) ... a(r)
// through the first term 2·a(0), which closes the period of length r; only
// a(0) for D = 0, D = 1 and the perfect squares.
// There are two expansions of √D on purpose: this one, the listing's, runs in
// 32-bit Integers with no cap, so it lists every period however long; TPell's
// runs in 64-bit integers and stops at MaxTerms (7500) terms, the size of the
// arrays its convergents are built from.
std::vector<Integer> ContinuedFractionTerms(Integer d);

// The run's decision: D <= 1 and the perfect squares have no solution; every
// other D goes to the solver. Defined for every Int64.
Boolean HasSolution(Int64 d);
