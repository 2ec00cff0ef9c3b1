// SPDX-License-Identifier: MIT
#include "run/CalculationRun.h"

#include "pell/ContinuedFraction.h"
#include "pell/ProductTree.h"
#include "pell/Texts.h"
#include "pell/UPell.h"
#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

namespace {

// A line is flushed as soon as it is longer than this.
constexpr std::size_t kFractionLineLength = 60;

// "[" and a(0), the terms in lines of about 60 characters, the period length.
void ListContinuedFraction(TStrings& items, const std::vector<Integer>& terms) {
  std::string line = "[";
  line += std::to_string(terms[0]);
  line += ", ";
  for (std::size_t i = 1; i < terms.size(); ++i) {
    line += std::to_string(terms[i]);
    line += "; ";
    if (line.size() > kFractionLineLength) {
      items.Add(line);
      line.clear();
    }
  }
  line += ']';
  items.Add(line);
  items.Add(std::string(texts::kPeriodLength) + std::to_string(terms.size() - 1));
}

// For 2 <= D <= 2147483647 that is not a square the solver fails only on a
// period longer than it accepts.
void RecordShown(TRunResult& result, TSolutionShown&& shown) {
  switch (shown.lines) {
    case TSolutionLines::Pair:
    case TSolutionLines::Requested:
      result.end = TRunEnd::Solved;
      result.solution = std::move(shown.solution);
      result.minusOne = std::move(shown.minusOne);
      result.solutions = std::move(shown.solutions);
      return;
    case TSolutionLines::SolverFailed:
      result.reason = TNoSolutionReason::PeriodTooLong;
      break;
    case TSolutionLines::CheckFailed:
      result.reason = TNoSolutionReason::CheckFailed;
      break;
    case TSolutionLines::NoClass:
      result.reason = TNoSolutionReason::NoClass;
      break;
    case TSolutionLines::CycleTooLong:
      result.reason = TNoSolutionReason::CycleTooLong;
      break;
  }
  result.end = TRunEnd::NoSolution;
}

}  // namespace

void RecordCalculation(TCalculationWindow& window, TRunResult& result, TMinusOne minusOne,
                       const TPairSource& source) {
  TStrings& items = window.Items();
  items.Clear();
  const Integer value = StrToInt(window.InputText());
  const Int64 d = value;
  result.d = value;
  // The field is read again for the header, as typed.
  items.Add(std::string(texts::kDHeader) + window.InputText());
  items.Add("");
  items.Add(texts::kContinuedFraction);
  std::vector<Integer> terms = ContinuedFractionTerms(value);
  ListContinuedFraction(items, terms);
  result.period = static_cast<Integer>(terms.size() - 1);
  result.terms = std::move(terms);
  items.Add("");
  const TSolutionRequest& request = source.request;
  // x² - D·y² = N for a square D >= 1 has finitely many solutions.
  if (!HasSolution(d) && d >= 1 && request.norm != 1 &&
      source.method == TPairSource::TMethod::ProductTree) {
    RecordShown(result, ShowSquareNormSolutions(items, d, request));
    return;
  }
  if (!HasSolution(d)) {
    items.Add(texts::kNoSolution);
    result.end = TRunEnd::NoSolution;
    result.reason = d <= 1 ? TNoSolutionReason::AtMostOne : TNoSolutionReason::Square;
    return;
  }
  const std::optional<Integer> minusOneOfPeriod =
      minusOne == TMinusOne::Find ? result.period : std::nullopt;
  RecordShown(result,
              source.method == TPairSource::TMethod::ProductTree
                  ? ShowPeriodProductSolution(items, d, source.maxPeriod, minusOneOfPeriod, request)
                  : ShowSolution(items, d, minusOneOfPeriod));
}

void RunCalculation(TCalculationWindow& window) {
  TRunResult ignored;
  RecordCalculation(window, ignored, TMinusOne::Skip);
}

TRunResult RunCalculationShowingError(TCalculationWindow& window, TMinusOne minusOne,
                                      const TPairSource& source) {
  TRunResult result;
  try {
    RecordCalculation(window, result, minusOne, source);
  } catch (...) {
    result.end = TRunEnd::Failed;
    result.error = ExceptionDisplayText(std::current_exception());
  }
  return result;
}
