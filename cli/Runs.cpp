// SPDX-License-Identifier: MIT
#include "Runs.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "JsonLines.h"
#include "Texts.h"
#include "run/CalculationRun.h"
#include "run/PeriodNote.h"

namespace {

// A listing goes out in blocks of about this many bytes while its run goes
// on: few writes, and little memory for a listing of any length.
constexpr std::size_t kStreamedBytes = std::size_t{1} << 20;

// A write of a listing failed while its run went on: the run ends there.
struct TListingNotWritten {};

// The run's lines as pell writes them, every line followed by a line break.
// The run writes into the output's text directly, so a batch keeps no lines
// of its own, and hands each block of whole lines to the output's write as
// soon as it has one. The room for a line is made before it is added:
// memory that runs out leaves the lines before it whole, never a line
// without its line break.
class TListingText : public TStrings {
 public:
  explicit TListingText(TRunOutput& output) : output_(output), separated_(output.listed) {}
  void Clear() override {
    output_.out.clear();
    begun_ = false;
  }
  void Add(const std::string& line) override {
    std::string& text = output_.out;
    text.reserve(text.size() + line.size() + 2);
    if (!begun_ && separated_) text += '\n';
    begun_ = true;
    text += line;
    text += '\n';
    if (output_.write && text.size() >= kStreamedBytes) Write();
  }

 private:
  void Write() {
    if (const int error = output_.write(output_.out)) {
      output_.writeError = error;
      throw TListingNotWritten();
    }
    output_.out.clear();
    output_.listed = true;
  }

  TRunOutput& output_;
  const bool separated_;
  bool begun_ = false;
};

// The JSON is made from the run's result; its lines are not kept.
class TNoLines : public TStrings {
 public:
  void Clear() override {}
  void Add(const std::string& /*line*/) override {}
};

// Keeps the fields in the order they are set, which is the order of the listing.
using Record = nlohmann::ordered_json;

// The most fields a record has: text, D, terms, period, norm, x, y,
// minus_one, solutions.
constexpr std::size_t kMostFields = 9;

// A JSON object that can be built and freed while memory runs out. The
// library frees a nested array or object by first moving its elements to a
// vector it allocates, which would throw from a destructor and end the
// program. So every container is made empty in place, with the room for
// its elements reserved, so that adding an element only moves it in; and
// the object is emptied from the inside out before it is freed, which only
// frees. Nothing nested is ever built aside and moved in.
class TRecord {
 public:
  explicit TRecord(std::size_t fields) : value_(Record::object()) {
    value_.get_ref<Record::object_t&>().reserve(fields);
  }
  TRecord(const TRecord&) = delete;
  TRecord& operator=(const TRecord&) = delete;
  // Empty only takes what the type test before it found, so get_ref cannot throw.
  ~TRecord() { Empty(value_); }  // NOLINT(bugprone-exception-escape)

  Record& operator[](const char* name) { return value_[name]; }

  // A field holding an empty object with room for fields.
  Record& Object(const char* name, std::size_t fields) {
    Record& object = value_[name];
    object = Record::object();
    object.get_ref<Record::object_t&>().reserve(fields);
    return object;
  }

  // A field holding an empty array with room for count elements.
  Record::array_t& EmptyArray(const char* name, std::size_t count) {
    Record& array = value_[name];
    array = Record::array();
    auto& elements = array.get_ref<Record::array_t&>();
    elements.reserve(count);
    return elements;
  }

  // An empty object with room for fields, added to elements.
  static Record& AddObject(Record::array_t& elements, std::size_t fields) {
    Record& object = elements.emplace_back(Record::object());
    object.get_ref<Record::object_t&>().reserve(fields);
    return object;
  }

  // A field whose array of count numbers valueAt(0), valueAt(1) ... the
  // line takes from valueAt as it is written, without keeping them.
  void Numbers(const char* name, std::size_t count, std::function<Int64(std::size_t)> valueAt) {
    value_[name] = nullptr;
    numbers_ = {name, count, std::move(valueAt)};
  }

  // The record's line, in place of what out held.
  void WriteLine(std::string& out) const {
    out.clear();
    AppendJsonLine(value_, out, numbers_.name != nullptr ? &numbers_ : nullptr);
  }

 private:
  // Frees the values from the innermost out: freeing a nested value whole
  // allocates, which fails where memory ran out. A record nests three deep
  // (solutions, each an object), so the recursion does too; get_ref is only
  // called on the type just tested.
  // NOLINTNEXTLINE(misc-no-recursion,bugprone-exception-escape)
  static void Empty(Record& value) noexcept {
    if (value.is_array()) {
      auto& elements = value.get_ref<Record::array_t&>();
      for (Record& element : elements) Empty(element);
      elements.clear();
    } else if (value.is_object()) {
      auto& fields = value.get_ref<Record::object_t&>();
      for (auto& field : fields) Empty(field.second);
      fields.clear();
    }
  }

  Record value_;
  TJsonNumbers numbers_;
};

const char* ReasonName(TNoSolutionReason reason) {
  switch (reason) {
    case TNoSolutionReason::AtMostOne:
      return json_names::kReasonAtMostOne;
    case TNoSolutionReason::Square:
      return json_names::kReasonSquare;
    case TNoSolutionReason::PeriodTooLong:
      return json_names::kReasonPeriodTooLong;
    case TNoSolutionReason::NoClass:
      return json_names::kReasonNoClass;
    case TNoSolutionReason::CycleTooLong:
      return json_names::kReasonCycleTooLong;
    case TNoSolutionReason::CheckFailed:
      break;
  }
  return json_names::kReasonCheckFailed;
}

}  // namespace

void RunListing(std::string_view text, const TPairSource& source, TRunOutput& output) {
  output.writeError = 0;
  TListingText listing(output);
  TTextWindow window(text, listing);
  TRunResult result = RunCalculationShowingError(window, TMinusOne::Skip, source);
  output.failed = result.end == TRunEnd::Failed;
  output.err.clear();
  // A write that failed ended the run, which the caller reports.
  if (output.writeError != 0) return;
  if (output.failed) {
    // Moved, not copied: the message holds the whole text, however long.
    // Its room for the line break was made with it.
    output.err = std::move(result.error);
    output.err += '\n';
  } else if (result.end == TRunEnd::NoSolution &&
             result.reason == TNoSolutionReason::PeriodTooLong) {
    output.err = Format(cli_texts::kNote,
                        {PeriodTooLongNote(*result.d, static_cast<std::size_t>(*result.period),
                                           static_cast<std::size_t>(source.maxPeriod))});
  }
  // Last, once nothing can fail: a run whose output is not written lists nothing.
  if (!output.out.empty()) output.listed = true;
}

namespace {

// The solutions listed for --solutions and --norm, each {x, y}, with its
// class where both were given.
void FillSolutions(TRecord& record, std::vector<TListedSolution>& listed,
                   const TSolutionRequest& request) {
  const bool numbered = request.solutionsGiven && request.normGiven;
  Record::array_t& solutions = record.EmptyArray(json_names::kSolutions, listed.size());
  for (TListedSolution& solution : listed) {
    Record& object = TRecord::AddObject(solutions, numbered ? 3 : 2);
    if (numbered) object[json_names::kClass] = solution.classNumber;
    object[json_names::kX] = std::move(solution.pair.x);
    object[json_names::kY] = std::move(solution.pair.y);
  }
}

void Fill(TRecord& record, std::string_view text, TRunResult& result,
          const TSolutionRequest& request) {
  record[json_names::kText] = text;
  if (result.d) record[json_names::kD] = *result.d;
  if (result.period) {
    // The terms of a period of millions stay the run's until the line is written.
    record.Numbers(json_names::kTerms, static_cast<std::size_t>(*result.period) + 1,
                   [&result](std::size_t i) { return result.Term(i); });
    record[json_names::kPeriod] = *result.period;
  }
  if (request.normGiven && result.end != TRunEnd::Failed) record[json_names::kNorm] = request.norm;
  switch (result.end) {
    case TRunEnd::Solved:
      // Not for --norm N with N != 1, which lists no pair of x² - D·y² = 1.
      if (!result.solution.x.empty()) {
        record[json_names::kX] = std::move(result.solution.x);
        record[json_names::kY] = std::move(result.solution.y);
      }
      if (result.minusOne) {
        Record& minusOne = record.Object(json_names::kMinusOne, 2);
        minusOne[json_names::kX] = std::move(result.minusOne->x);
        minusOne[json_names::kY] = std::move(result.minusOne->y);
      }
      if (!request.Plain()) FillSolutions(record, result.solutions, request);
      break;
    case TRunEnd::NoSolution:
      record[json_names::kReason] = ReasonName(result.reason);
      break;
    case TRunEnd::Failed:
      record[json_names::kError] = std::move(result.error);
      break;
  }
}

}  // namespace

void RunJson(std::string_view text, const TPairSource& source, TRunOutput& output) {
  TNoLines lines;
  TTextWindow window(text, lines);
  TRunResult result = RunCalculationShowingError(window, TMinusOne::Find, source);
  output.err.clear();
  // Where memory runs out for the record, the caller writes the line that
  // needs none, with the text and the box's text alone.
  TRecord record(kMostFields);
  Fill(record, text, result, source.request);
  record.WriteLine(output.out);
  output.failed = result.end == TRunEnd::Failed;
}
