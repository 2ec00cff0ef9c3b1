// SPDX-License-Identifier: MIT
#include "JsonRunner.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <vector>

#include "Texts.h"
#include "VerifiedSolution.h"
#include "app/CalculationRun.h"
#include "pell/ContinuedFraction.h"
#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

namespace {

// Keeps the fields in the order they are set, which is the order of the listing.
using Record = nlohmann::ordered_json;

Record Pair(const DecimalPair& pair) {
  Record object;
  object[json_names::kX] = pair.x;
  object[json_names::kY] = pair.y;
  return object;
}

// The part after the period: the solution, or why the listing says "keine Lösung".
void AddSolution(Record& record, Integer d, Integer period) {
  if (!HasSolution(d)) {
    record[json_names::kReason] = d <= 1 ? json_names::kReasonAtMostOne : json_names::kReasonSquare;
    return;
  }
  const VerifiedSolution solution = SolveVerified(d, period);
  // For 2 <= D <= 2147483647 the solver fails only on a period of 7500 or more.
  if (solution.solverResult < 1) {
    record[json_names::kReason] = json_names::kReasonPeriodTooLong;
    return;
  }
  if (!solution.plusOne) {
    record[json_names::kReason] = json_names::kReasonCheckFailed;
    return;
  }
  record[json_names::kX] = solution.plusOne->x;
  record[json_names::kY] = solution.plusOne->y;
  if (solution.minusOne) record[json_names::kMinusOne] = Pair(*solution.minusOne);
}

}  // namespace

void TJsonRunner::Run(const std::string& text, RunReport& report) {
  Record record;
  record[json_names::kText] = text;
  report.failed = false;
  try {
    const Integer d = StrToInt(text);
    record[json_names::kD] = d;
    const std::vector<Integer> terms = ContinuedFractionTerms(d);
    record[json_names::kTerms] = terms;
    const auto period = static_cast<Integer>(terms.size() - 1);
    record[json_names::kPeriod] = period;
    AddSolution(record, d, period);
  } catch (...) {
    record[json_names::kError] = ExceptionDisplayText(std::current_exception());
    report.failed = true;
  }
  line_ = record.dump(-1, ' ', false, Record::error_handler_t::replace);
  line_ += '\n';
  report.out = line_;
  report.err.clear();
}
