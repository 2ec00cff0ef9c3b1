// SPDX-License-Identifier: MIT
#include "Runs.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "Texts.h"
#include "app/CalculationRun.h"
#include "app/PeriodNote.h"

namespace {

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

// The run's lines as pell writes them, every line followed by a line break.
// The run writes into the text directly, so a batch keeps no lines of its own.
class TListingText : public TStrings {
 public:
  TListingText(std::string& text, bool separated) : text_(text), separated_(separated) {}
  void Clear() override { text_.clear(); }
  void Add(const std::string& line) override {
    if (text_.empty() && separated_) text_ += '\n';
    text_ += line;
    text_ += '\n';
  }

 private:
  std::string& text_;
  const bool separated_;
};

// The JSON is made from the run's result; its lines are not kept.
class TNoLines : public TStrings {
 public:
  void Clear() override {}
  void Add(const std::string& /*line*/) override {}
};

// Keeps the fields in the order they are set, which is the order of the listing.
using Record = nlohmann::ordered_json;

const char* ReasonName(TNoSolutionReason reason) {
  switch (reason) {
    case TNoSolutionReason::AtMostOne:
      return json_names::kReasonAtMostOne;
    case TNoSolutionReason::Square:
      return json_names::kReasonSquare;
    case TNoSolutionReason::PeriodTooLong:
      return json_names::kReasonPeriodTooLong;
    case TNoSolutionReason::CheckFailed:
      break;
  }
  return json_names::kReasonCheckFailed;
}

}  // namespace

void RunListing(const std::string& text, TRunOutput& output) {
  TListingText listing(output.out, output.listed);
  TBorrowedTextWindow window(text, listing);
  TRunResult result = RunCalculationShowingError(window);
  if (!output.out.empty()) output.listed = true;
  output.failed = result.end == TRunEnd::Failed;
  output.err.clear();
  if (output.failed) {
    // Moved, not copied: the message holds the whole text, however long.
    output.err = std::move(result.error);
    output.err += '\n';
  } else if (result.end == TRunEnd::NoSolution &&
             result.reason == TNoSolutionReason::PeriodTooLong) {
    output.err = Format(cli_texts::kNote,
                        {PeriodTooLongNote(*result.d, static_cast<std::size_t>(*result.period))});
  }
}

void RunJson(const std::string& text, TRunOutput& output) {
  TNoLines lines;
  TBorrowedTextWindow window(text, lines);
  TRunResult result = RunCalculationShowingError(window, TMinusOne::Find);
  Record record;
  record[json_names::kText] = text;
  if (result.d) record[json_names::kD] = *result.d;
  if (result.period) {
    record[json_names::kTerms] = std::move(result.terms);
    record[json_names::kPeriod] = *result.period;
  }
  switch (result.end) {
    case TRunEnd::Solved:
      record[json_names::kX] = std::move(result.solution.x);
      record[json_names::kY] = std::move(result.solution.y);
      if (result.minusOne) {
        record[json_names::kMinusOne] = {{json_names::kX, std::move(result.minusOne->x)},
                                         {json_names::kY, std::move(result.minusOne->y)}};
      }
      break;
    case TRunEnd::NoSolution:
      record[json_names::kReason] = ReasonName(result.reason);
      break;
    case TRunEnd::Failed:
      record[json_names::kError] = std::move(result.error);
      break;
  }
  output.failed = result.end == TRunEnd::Failed;
  output.out = record.dump(-1, ' ', false, Record::error_handler_t::replace);
  output.out += '\n';
  output.err.clear();
}
