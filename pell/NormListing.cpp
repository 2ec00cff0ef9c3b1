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
void AddSolution(TStrings& items, const std::string& heading, const TSolutionPair& pair,
                 Integer classNumber, const TSolutionRequest& request, TRequestShown& shown) {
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
  if (request.keepTexts) shown.solutions.push_back({classNumber, {std::move(x), std::move(y)}});
}

TRequestShown Ended(TStrings& items, TRequestEnd end) {
  items.Add(texts::kNoSolution);
  TRequestShown shown;
  shown.end = end;
  return shown;
}

}  // namespace

TRequestShown ShowRequestedSolutions(TStrings& items, Int64 d, const TInteger& unitX,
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
        return Ended(items, TRequestEnd::CycleTooLong);
      case TNormSearch::CheckFailed:
        return Ended(items, TRequestEnd::CheckFailed);
    }
    if (classes.empty()) return Ended(items, TRequestEnd::NoClass);
  }
  TRequestShown shown;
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
        shown.end = TRequestEnd::CheckFailed;
        return shown;
      }
      AddSolution(items, Heading(k, classNumber, request.norm), member, classNumber, request,
                  shown);
    }
  }
  shown.end = TRequestEnd::Listed;
  return shown;
}

TRequestShown ShowSquareNormSolutions(TStrings& items, Int64 root,
                                      const TSolutionRequest& request) {
  const std::vector<TSolutionPair> solutions = SquareNormSolutions(root, request.norm);
  if (solutions.empty()) return Ended(items, TRequestEnd::NoClass);
  TInteger xSquared;
  TInteger dySquared;
  for (const TSolutionPair& pair : solutions) {
    if (!SatisfiesPell(pair.x, pair.y, root * root, request.norm, xSquared, dySquared)) {
      return Ended(items, TRequestEnd::CheckFailed);
    }
  }
  TRequestShown shown;
  for (std::size_t c = 0; c < solutions.size(); ++c) {
    const auto classNumber = static_cast<Integer>(c + 1);
    AddSolution(items, Heading(1, classNumber, request.norm), solutions[c], classNumber, request,
                shown);
  }
  shown.end = TRequestEnd::Listed;
  return shown;
}
