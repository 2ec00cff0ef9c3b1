// SPDX-License-Identifier: MIT
#include "app/PeriodNote.h"

#include "pell/UPell.h"

namespace {

constexpr char kNoteBefore[] = "D = ";
constexpr char kNoteMiddle[] = ": Die Periode hat ";
constexpr char kNoteAfterPeriod[] = " Glieder, mehr als die ";
constexpr char kNoteEnd[] = ", die der Löser verarbeitet; die Lösung wurde nicht berechnet.";

}  // namespace

std::string PeriodTooLongNote(Int64 d, std::size_t period) {
  // The solver keeps Terms[1] ... Terms[MaxTerms - 1]: the longest period it takes.
  std::string note = kNoteBefore;
  note += std::to_string(d);
  note += kNoteMiddle;
  note += std::to_string(period);
  note += kNoteAfterPeriod;
  note += std::to_string(MaxTerms - 1);
  note += kNoteEnd;
  return note;
}
