// SPDX-License-Identifier: MIT
// The note that goes with a "keine Lösung" which only means that the solver
// stopped: the period of √D is longer than the solver takes.
#pragma once

#include <cstddef>
#include <string>

#include "pell/UPell.h"
#include "platform/Types.h"

// "D = 2147483647: Die Periode hat 13004 Glieder, mehr als die 7499, die der
// Löser verarbeitet; die Lösung wurde nicht berechnet." for d and the length
// of its period, longer than maxPeriod (the solver's 7499, or what pell was
// told to accept); the window shows it as it is, pell after its name.
std::string PeriodTooLongNote(Int64 d, std::size_t period, std::size_t maxPeriod = MaxTerms - 1);
