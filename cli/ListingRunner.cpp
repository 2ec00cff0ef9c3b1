// SPDX-License-Identifier: MIT
#include "ListingRunner.h"

#include <optional>

#include "app/CalculationRun.h"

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
  }
}
