// SPDX-License-Identifier: MIT
// The calculation run that the window's button starts, free of any window
// toolkit: the window, the command-line tool and the tests run this code.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pell/ExactExpansion.h"
#include "pell/NormListing.h"
#include "pell/SolutionShown.h"
#include "pell/UPell.h"
#include "platform/Strings.h"
#include "platform/Types.h"

// The three things the run needs of a window: the text of its input field
// and the lines of its list (clear, append).
class TCalculationWindow {
 public:
  virtual ~TCalculationWindow() = default;
  // The text now in the input field, exactly as typed (UTF-8).
  virtual std::string InputText() = 0;
  virtual TStrings& Items() = 0;
};

// How a run ended.
enum class TRunEnd {
  // The pair is listed.
  Solved,
  // The run's last line is "keine Lösung"; the reason says why.
  NoSolution,
  // An exception ended the run; the error box shows its message.
  Failed,
};

// Why a run lists "keine Lösung".
enum class TNoSolutionReason {
  // D is 0 or 1 (a negative D fails before the decision).
  AtMostOne,
  // D is a perfect square: x² - D·y² = 1 has only x = 1, y = 0.
  Square,
  // The period is longer than the solver's term limit: MaxTerms - 1 = 7499,
  // or the longest period that pell was told to accept.
  PeriodTooLong,
  // The pair that the solver found, or a solution asked for, does not
  // satisfy its equation.
  CheckFailed,
  // x² - D·y² = N, asked for with --norm, has no solution.
  NoClass,
  // A cycle of the search for the classes of x² - D·y² = N is longer than
  // the longest one searched.
  CycleTooLong,
};

// How a run finds the pair that it checks and lists.
struct TPairSource {
  enum class TMethod {
    // TPell, which keeps every convergent: the window's solver (ShowSolution).
    Convergents,
    // The product of the period's matrices by balanced splitting
    // (pell/ProductTree.h), which keeps only what the next step needs: pell's.
    ProductTree,
  };
  TMethod method = TMethod::Convergents;
  // The longest period the product tree accepts; TPell's is MaxTerms - 1.
  Integer maxPeriod = MaxTerms - 1;
  // D beyond the window's range, up to 2^63 - 1, as pell --any-d reads the
  // text (StrToInt64), expanded exactly and solved by the product tree.
  bool anyD = false;
  // What pell lists beyond the pair (--solutions, --norm), with the product
  // tree only; the window lists the pair alone.
  TSolutionRequest request;
};

// Whether a run also looks for the solution of x² - D·y² = -1.
enum class TMinusOne {
  Skip,
  Find,
};

// What one run found, beside the lines it appended. A failed run keeps what
// it got to: D once converted, the terms and the period once listed. The
// input text is the caller's: a copy here would make a very long rejected
// line take one more length of memory.
struct TRunResult {
  std::optional<Int64> d;
  // a(0) ... a(r), as listed, for D within 32 bits.
  std::vector<Integer> terms;
  // Beyond 32 bits: the half period, which gives a(0) ... a(r) at a quarter
  // of their memory in 64 bits.
  THalfPeriod wideTerms;
  // r, the listed period length (0 for D = 0, 1 and the squares).
  std::optional<Integer> period;
  TRunEnd end = TRunEnd::Failed;
  // When end is NoSolution.
  TNoSolutionReason reason = TNoSolutionReason::AtMostOne;
  // x and y of x² - D·y² = 1 as listed, when end is Solved and the run
  // listed them (not for --norm N with N != 1).
  TDecimalPair solution;
  // The solutions listed for --solutions or --norm, when the request keeps
  // their texts, with their classes.
  std::vector<TListedSolution> solutions;
  // When asked for, end is Solved, the period is odd and the pair satisfies
  // x² - D·y² = -1.
  std::optional<TDecimalPair> minusOne;
  // What the error box shows (the message with its full stop), when end is Failed.
  std::string error;

  // a(i) as listed, 0 <= i <= the period.
  Int64 Term(std::size_t i) const { return terms.empty() ? wideTerms.Term(i) : terms[i]; }
};

// One calculation, everything Button1Click does: clears the list, converts the
// input text, writes the header and the continued fraction of √D with its
// period length, then the solution or "keine Lösung". A rejected text, a
// negative D or exhausted memory ends the run with an exception; the lines
// appended until then stay. result receives what the run finds as it goes;
// only error is left for the caller that catches the exception. source says
// how x and y are found: the window keeps every convergent, pell need not.
void RecordCalculation(TCalculationWindow& window, TRunResult& result, TMinusOne minusOne,
                       const TPairSource& source = {});

// RecordCalculation for a caller that needs only the lines and, for a failed
// run, the exception itself: the fuzzer, which checks its type, and the tests
// that compare whole listings.
void RunCalculation(TCalculationWindow& window);

// The run for a user: never throws for a failing run; its result says how the
// run ended, with the message of the error box when it failed. The lines
// appended until a failure stay.
TRunResult RunCalculationShowingError(TCalculationWindow& window,
                                      TMinusOne minusOne = TMinusOne::Skip,
                                      const TPairSource& source = {});

// A window without a screen: a fixed input text, held by the caller for
// as long as the window lives, and a list of lines kept elsewhere. pell,
// the fuzzer and the tests run in it. The run copies the text each time it
// reads it; a copy more here would make a very long rejected line take one
// more length of memory.
class TTextWindow : public TCalculationWindow {
 public:
  TTextWindow(std::string_view input, TStrings& items) : input_(input), items_(items) {}
  TTextWindow(const char* input, TStrings& items) : TTextWindow(std::string_view(input), items) {}
  // A temporary text would be gone before the run reads it.
  TTextWindow(std::string&& input, TStrings& items) = delete;
  std::string InputText() override { return std::string(input_); }
  TStrings& Items() override { return items_; }

 private:
  std::string_view input_;
  TStrings& items_;
};
