// SPDX-License-Identifier: MIT
#include "app/CalculationRun.h"

#include "pell/ContinuedFraction.h"
#include "pell/Texts.h"
#include "pell/UPell.h"
#include "platform/Exceptions.h"
#include "platform/StrToInt.h"

namespace {

// A line is flushed as soon as it is longer than this.
constexpr std::size_t kFractionLineLength = 60;

// "[" and a(0), the terms in lines of about 60 characters, the period length.
void ListContinuedFraction(TStrings& items, Integer d) {
  const std::vector<Integer> terms = ContinuedFractionTerms(d);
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

}  // namespace

void RunCalculation(TCalculationWindow& window) {
  TStrings& items = window.Items();
  items.Clear();
  const Integer value = StrToInt(window.InputText());
  const Int64 d = value;
  // The field is read again for the header, as typed.
  items.Add(std::string(texts::kDHeader) + window.InputText());
  items.Add("");
  items.Add(texts::kContinuedFraction);
  ListContinuedFraction(items, value);
  items.Add("");
  if (HasSolution(d)) {
    ShowSolution(items, d);
  } else {
    items.Add(texts::kNoSolution);
  }
}

std::optional<std::string> RunCalculationShowingError(TCalculationWindow& window) {
  try {
    RunCalculation(window);
  } catch (...) {
    return ExceptionDisplayText(std::current_exception());
  }
  return std::nullopt;
}
