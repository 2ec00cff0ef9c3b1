// SPDX-License-Identifier: MIT
#include "ListingRunner.h"

#include <optional>

#include "Texts.h"
#include "app/CalculationRun.h"
#include "pell/UPell.h"
#include "platform/StrToInt.h"

namespace {

static_assert(MaxTerms - 1 == 7499, "kPeriodNoteAfter names the longest period the solver accepts");

// For a run that completed: the note when D goes to the solver but its period
// is longer than the solver takes, so that the run's "keine Lösung" does not
// say that there is no solution.
std::optional<std::string> PeriodNote(const std::string& text) {
  const Integer d = StrToInt(text);
  if (!HasSolution(d)) return std::nullopt;
  const std::size_t period = ContinuedFractionTerms(d).size() - 1;
  if (period < static_cast<std::size_t>(MaxTerms)) return std::nullopt;
  std::string note = cli_texts::kPeriodNoteBefore;
  note += std::to_string(d);
  note += cli_texts::kPeriodNoteMiddle;
  note += std::to_string(period);
  note += cli_texts::kPeriodNoteAfter;
  return note;
}

}  // namespace

void TListingText::Add(const std::string& line) {
  if (text_.empty() && separated_) text_ += '\n';
  text_ += line;
  text_ += '\n';
}

void TListingRunner::Run(const std::string& text, RunReport& report) {
  TTextWindow window(text, listing_);
  const std::optional<std::string> error = RunCalculationShowingError(window);
  report.out = listing_.Text();
  if (!report.out.empty()) listing_.SetSeparated(true);
  report.failed = error.has_value();
  report.err.clear();
  if (error) {
    report.err = *error;
    report.err += '\n';
  } else if (const std::optional<std::string> note = PeriodNote(text)) {
    report.err = *note;
  }
}
