// SPDX-License-Identifier: MIT
#include "ListingRunner.h"

#include <optional>
#include <string_view>
#include <utility>

#include "Texts.h"
#include "app/CalculationRun.h"
#include "app/PeriodNote.h"
#include "pell/ContinuedFraction.h"
#include "pell/Texts.h"
#include "pell/UPell.h"
#include "platform/StrToInt.h"

namespace {

// Whether the listing's last line is "keine Lösung".
bool EndsWithNoSolution(std::string_view listing) {
  if (!listing.ends_with('\n')) return false;
  listing.remove_suffix(1);
  return listing.ends_with(texts::kNoSolution);
}

// For a run that completed: the note when D went to the solver
// but its period is longer than the solver takes, so that the run's "keine
// Lösung" does not say that there is no solution. Only such a run expands
// the continued fraction a second time, for the period's length.
std::optional<std::string> PeriodNote(const std::string& text, std::string_view listing) {
  if (!EndsWithNoSolution(listing)) return std::nullopt;
  const Integer d = StrToInt(text);
  if (!HasSolution(d)) return std::nullopt;
  const std::size_t period = ContinuedFractionTerms(d).size() - 1;
  if (period < static_cast<std::size_t>(MaxTerms)) return std::nullopt;
  return cli_texts::kNotePrefix + PeriodTooLongNote(d, period) + '\n';
}

// A window over a text held by the batch. The run copies its input text
// each time it reads it; a copy more for the window would make a very long
// rejected line take one more length of memory.
class TBorrowedTextWindow : public TCalculationWindow {
 public:
  TBorrowedTextWindow(const std::string& input, TStrings& items) : input_(input), items_(items) {}
  std::string InputText() override { return input_; }
  TStrings& Items() override { return items_; }

 private:
  const std::string& input_;
  TStrings& items_;
};

}  // namespace

void TListingText::Add(const std::string& line) {
  if (text_.empty() && separated_) text_ += '\n';
  text_ += line;
  text_ += '\n';
}

void TListingRunner::Run(const std::string& text, RunReport& report) {
  TBorrowedTextWindow window(text, listing_);
  TRunResult result = RunCalculationShowingError(window);
  report.out = listing_.Text();
  if (!report.out.empty()) listing_.SetSeparated(true);
  report.failed = result.end == TRunEnd::Failed;
  report.err.clear();
  if (report.failed) {
    // Moved, not copied: the message holds the whole text, however long.
    report.err = std::move(result.error);
    report.err += '\n';
  } else if (const std::optional<std::string> note = PeriodNote(text, report.out)) {
    report.err = *note;
  }
}
