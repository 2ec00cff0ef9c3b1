// SPDX-License-Identifier: MIT
#include "run/CalculationRun.h"

#include <exception>

#include "pell/ContinuedFraction.h"
#include "pell/ProductTree.h"
#include "pell/Texts.h"
#include "pell/UPell.h"
#include "platform/Exceptions.h"
#include "platform/Extended.h"
#include "platform/Parallel.h"
#include "platform/StrToInt.h"

namespace {

// A line is flushed as soon as it is longer than this.
constexpr std::size_t kFractionLineLength = 60;

// "[" and a(0), the terms a(1) ... a(period) in lines of about 60
// characters, the period length; termAt(i) gives a(i).
template <typename TermAt>
void ListContinuedFraction(TStrings& items, std::size_t period, TermAt termAt) {
  std::string line = "[";
  line += std::to_string(termAt(0));
  line += ", ";
  for (std::size_t i = 1; i <= period; ++i) {
    line += std::to_string(termAt(i));
    line += "; ";
    if (line.size() > kFractionLineLength) {
      items.Add(line);
      line.clear();
    }
  }
  line += ']';
  items.Add(line);
  items.Add(std::string(texts::kPeriodLength) + std::to_string(period));
}

// The listing of D within 32 bits: the window's.
void ListTerms(TStrings& items, TRunResult& result, Integer d) {
  std::vector<Integer> terms = ContinuedFractionTerms(d);
  const std::size_t period = terms.size() - 1;
  ListContinuedFraction(items, period, [&terms](std::size_t i) { return terms[i]; });
  result.period = static_cast<Integer>(period);
  result.terms = std::move(terms);
}

// Every period: the longest, that of 2^63 - 1, has 43,700,392 terms.
constexpr std::size_t kEveryPeriod = INT32_MAX;

// The terms of D beyond 32 bits: the exact expansion, which a negative D
// does not reach. Its square root raises EInvalidOp, as the window's does.
void ExpandWideTerms(TRunResult& result, Int64 d) {
  if (d < 0) ExtSqrt(static_cast<Extended>(d));
  result.wideTerms = ExpandHalfPeriod(d, kEveryPeriod);
  result.period = static_cast<Integer>(result.wideTerms.period);
}

void ListWideTerms(TStrings& items, const THalfPeriod& half) {
  ListContinuedFraction(items, half.period, [&half](std::size_t i) { return half.Term(i); });
}

// The listing of the terms of a D beyond 32 bits and the solution's lines
// made side by side: they share only the expansion, read by both. The
// solution's lines follow the listing's as if made after it; where the
// listing fails, they are dropped, since they would not have been made.
TSolutionShown ListBesideSolving(TStrings& items, Int64 d, const TRunResult& result,
                                 const TPairSource& source,
                                 std::optional<Integer> minusOneOfPeriod) {
  TStringList solutionLines;
  TSolutionShown shown;
  std::exception_ptr listingFailed;
  std::exception_ptr solvingFailed;
  parallel::InParallel(
      [&]() noexcept {
        try {
          ListWideTerms(items, result.wideTerms);
          items.Add("");
        } catch (...) {
          listingFailed = std::current_exception();
        }
      },
      [&]() noexcept {
        try {
          shown = ShowPeriodProductSolution(solutionLines, d, source.maxPeriod, minusOneOfPeriod,
                                            source.request, &result.wideTerms);
        } catch (...) {
          solvingFailed = std::current_exception();
        }
      });
  if (listingFailed) std::rethrow_exception(listingFailed);
  for (const std::string& line : solutionLines.Lines()) items.Add(line);
  if (solvingFailed) std::rethrow_exception(solvingFailed);
  return shown;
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
  const Int64 d = source.anyD ? StrToInt64(window.InputText()) : StrToInt(window.InputText());
  result.d = d;
  // The field is read again for the header, as typed.
  items.Add(std::string(texts::kDHeader) + window.InputText());
  items.Add("");
  items.Add(texts::kContinuedFraction);
  const TSolutionRequest& request = source.request;
  // The period whose convergents give the solution of x² - D·y² = -1, when asked for.
  const auto minusOneOfPeriod = [&result, minusOne] {
    return minusOne == TMinusOne::Find ? std::optional(result.period) : std::nullopt;
  };
  if (d >= INT32_MIN && d <= INT32_MAX) {
    ListTerms(items, result, static_cast<Integer>(d));
  } else {
    ExpandWideTerms(result, d);
    // The solution's lines wait for the listing's; those of a request
    // beyond the pair (--solutions, --norm) may be far longer than both,
    // and are listed after it, each as it comes.
    if (HasSolution(d) && source.method == TPairSource::TMethod::ProductTree && request.Plain()) {
      RecordShown(result, ListBesideSolving(items, d, result, source, minusOneOfPeriod()));
      return;
    }
    ListWideTerms(items, result.wideTerms);
  }
  items.Add("");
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
  RecordShown(result, source.method == TPairSource::TMethod::ProductTree
                          ? ShowPeriodProductSolution(items, d, source.maxPeriod,
                                                      minusOneOfPeriod(), request)
                          : ShowSolution(items, d, minusOneOfPeriod()));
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
