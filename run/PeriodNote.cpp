// SPDX-License-Identifier: MIT
#include "run/PeriodNote.h"

#include "pell/UPell.h"
#include "platform/Format.h"

namespace {

constexpr char kNote[] =
    "D = {}: Die Periode hat {} Glieder, mehr als die {}, die der Löser verarbeitet; "
    "die Lösung wurde nicht berechnet.";

}  // namespace

// The solver keeps Terms[1] ... Terms[MaxTerms - 1]: the longest period it takes.
std::string PeriodTooLongNote(Int64 d, std::size_t period, std::size_t maxPeriod) {
  return Format(kNote, {std::to_string(d), std::to_string(period), std::to_string(maxPeriod)});
}
