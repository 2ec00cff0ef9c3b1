// SPDX-License-Identifier: MIT
#include "pell/NormListing.h"

#include <string>
#include <string_view>
#include <utility>

#include "pell/NormEquation.h"
#include "pell/Texts.h"
#include "pell/UPell.h"
#include "platform/Format.h"

namespace {

std::string Heading(Integer k, Integer classNumber, Integer norm) {
  const std::string number = std::to_string(k);
  if (norm == 1)
    return k == 1 ? std::string(texts::kSmallestSolution) : Format(texts::kNthSolution, {number});
  const std::string ofClass = std::to_string(classNumber);
  const std::string right = std::to_string(norm);
  return k == 1 ? Format(texts::kSmallestOfClass, {ofClass, right})
                : Format(texts::kNthOfClass, {number, ofClass, right});
}

// The heading, x and y. A negative x has the label " x = -" and the digit
// lines of |x|, so that every digit line keeps its layout.
TDecimalPair AddSolution(TStrings& items, const std::string& heading, const TSolutionPair& pair) {
  items.Add(heading);
  // The texts are made from copies: ToDecimalString works on its object.
  TInteger value;
  value.Assign(pair.x);
  std::string x = value.ToDecimalString();
  const bool negative = x.front() == '-';
  items.Add(negative ? texts::kNegativeXLabel : texts::kXLabel);
  AddDigitLines(items, std::string_view(x).substr(negative ? 1 : 0));
  value.Assign(pair.y);
  std::string y = value.ToDecimalString();
  items.Add(texts::kYLabel);
  AddDigitLines(items, y);
  return {std::move(x), std::move(y)};
}

void Keep(TSolutionShown& shown, const TSolutionRequest& request, Integer classNumber,
          TDecimalPair&& pair) {
  if (request.keepTexts) shown.solutions.push_back({classNumber, std::move(pair)});
}

TSolutionShown Ended(TStrings& items, TSolutionLines end) {
  items.Add(texts::kNoSolution);
  TSolutionShown shown;
  shown.lines = end;
  return shown;
}

}  // namespace

TSolutionShown ShowRequestedSolutions(TStrings& items, Int64 d, const TInteger& unitX,
                                      const TInteger& unitY, const TSolutionRequest& request) {
  std::vector<TSolutionPair> classes;
  if (request.norm == 1) {
    // The one class of the units; its listing starts after (1, 0).
    classes.emplace_back();
    classes.back().x.AssignInt64(1);
  } else {
    switch (NormClasses(d, request.norm, unitX, unitY, request.longestCycle, classes)) {
      case TNormSearch::Complete:
        break;
      case TNormSearch::CycleTooLong:
        return Ended(items, TSolutionLines::CycleTooLong);
      case TNormSearch::CheckFailed:
        return Ended(items, TSolutionLines::CheckFailed);
    }
    if (classes.empty()) return Ended(items, TSolutionLines::NoClass);
  }
  TSolutionShown shown;
  for (std::size_t c = 0; c < classes.size(); ++c) {
    const auto classNumber = static_cast<Integer>(c + 1);
    TClassMembers members(d, classes[c], unitX, unitY);
    if (request.norm == 1) members.Next();
    for (Integer k = 1; k <= request.solutions; ++k) {
      const TSolutionPair& member = members.Next();
      // The first of each class was checked by squaring (for N = 1 the
      // fundamental solution, by the caller); the members after it are too
      // long to square each, and are checked modulo primes.
      if (k > 1 && !SatisfiesNormModuloPrimes(member.x, member.y, d, request.norm)) {
        items.Add(texts::kNoSolution);
        shown.lines = TSolutionLines::CheckFailed;
        return shown;
      }
      TDecimalPair listed = AddSolution(items, Heading(k, classNumber, request.norm), member);
      if (request.norm == 1 && k == 1) shown.solution = listed;
      Keep(shown, request, classNumber, std::move(listed));
    }
  }
  shown.lines = TSolutionLines::Requested;
  return shown;
}

TSolutionShown ShowSquareNormSolutions(TStrings& items, Int64 d, const TSolutionRequest& request) {
  const std::vector<TSolutionPair> solutions = SquareNormSolutions(SquareRootOf(d), request.norm);
  if (solutions.empty()) return Ended(items, TSolutionLines::NoClass);
  TInteger xSquared;
  TInteger dySquared;
  for (const TSolutionPair& pair : solutions) {
    if (!SatisfiesPell(pair.x, pair.y, d, request.norm, xSquared, dySquared)) {
      return Ended(items, TSolutionLines::CheckFailed);
    }
  }
  TSolutionShown shown;
  for (std::size_t c = 0; c < solutions.size(); ++c) {
    const auto classNumber = static_cast<Integer>(c + 1);
    Keep(shown, request, classNumber,
         AddSolution(items, Heading(1, classNumber, request.norm), solutions[c]));
  }
  shown.lines = TSolutionLines::Requested;
  return shown;
}
