// SPDX-License-Identifier: MIT
// pell [--json] [--] [TEXT]...: one calculation per TEXT, as the window's
// button runs it, with the list lines on standard output (or one JSON object
// per run), and the box's text of a failed run on standard error.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "JsonLines.h"
#include "Options.h"
#include "Progress.h"
#include "Runs.h"
#include "Streams.h"
#include "Texts.h"
#include "platform/MemoryReserve.h"

namespace {

constexpr int kCompleted = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

constexpr char kStandardInput[] = "-";

// Every run of a batch builds and frees the solver's working arrays, some
// 150 KB up to a few hundred for the longest periods. glibc gives the top of
// its heap back to the system once more than 128 KiB lie free there, and the
// next run faults the same pages in again: a system call and dozens of page
// faults per run. Above what one run frees, the pages stay for the next one.
constexpr int kKeptHeapBytes = 4 << 20;

// The usage or the version on standard output.
int Print(const char* text) {
  if (const int error = WriteStandardOutput(text)) {
    ReportWriteFailure(error);
    return kFailed;
  }
  return kCompleted;
}

int RejectOption(std::string_view message) {
  WriteMessage(message);
  WriteStandardError(cli_texts::kUsage);
  return kUsageError;
}

std::string RejectionOf(const Options& options) {
  if (options.action == Action::UsageError) {
    return Format(cli_texts::kUnknownOption, {options.rejectedArgument});
  }
  const TValuedOption& option = *options.rejectedOption;
  if (!options.valueGiven) return Format(cli_texts::kMissingValue, {option.name, option.expected});
  return Format(cli_texts::kBadValue, {options.rejectedArgument, option.name, option.expected});
}

// Memory ran out, no block of the reserve is left, and std::bad_alloc could
// not be thrown: the C++ library found memory neither for it nor, at start,
// for its emergency pool. What is written stays written, the rest of the
// batch is lost.
[[noreturn]] void EndWithoutMemory() noexcept {
  WriteStandardError(cli_texts::kOutOfMemoryLine);
  _exit(kFailed);
}

// What terminates pell until the reserve has run dry.
std::terminate_handler ordinaryTerminate = nullptr;

// Memory ran out and no block of the reserve is left. Without a new handler
// the allocation throws std::bad_alloc of its own, which the C++ library
// makes in its emergency pool, so that the run fails as any other and the
// batch goes on. Where it cannot, std::terminate comes instead.
void GiveUpReserve() noexcept {
  std::set_new_handler(nullptr);
  std::set_terminate(EndWithoutMemory);
}

// What a run writes when memory ran out for its text, its message or its
// output: made without memory, so that every text gets it, also where memory
// stays exhausted. 0 or the errno of a failed write.
int ListingOutOfMemory(std::string_view /*text*/, TRunOutput& output) {
  // The lines it got to, each whole.
  if (const int error = WriteStandardOutput(output.out)) return error;
  if (!output.out.empty()) output.listed = true;
  WriteMessage(cli_texts::kOutOfMemoryLine);
  return 0;
}

// One line per text, so that a reader that pairs texts with lines keeps step.
int JsonOutOfMemory(std::string_view text, TRunOutput& /*output*/) {
  return WriteOutOfMemoryJson(text);
}

// How a batch writes its runs: a function per rendering, and what it writes
// for a run that found no memory.
struct TRendering {
  void (*run)(std::string_view text, const TPairSource& source, TRunOutput& output);
  int (*outOfMemory)(std::string_view text, TRunOutput& output);
};

constexpr TRendering kListing{RunListing, ListingOutOfMemory};
constexpr TRendering kJson{RunJson, JsonOutOfMemory};

// Runs each text of a batch and writes each run's output when the run ends.
// A run for whose text, message or output memory runs out writes what its
// rendering writes for that, and the batch goes on.
class TBatch final : public TLineRun {
 public:
  TBatch(const TRendering& rendering, const TPairSource& source, TTerminalProgress& progress)
      : rendering_(rendering), source_(source), progress_(progress) {
    output_.write = [this](std::string_view block) { return progress_.WriteOutput(block); };
  }

  // False when writing failed: the batch ends there.
  bool operator()(std::string_view text) override {
    std::set_terminate(ordinaryTerminate);
    // What the run before wrote is out; clearing keeps the room.
    output_.out.clear();
    if (!memory_reserve::Hold(GiveUpReserve)) return OutOfMemory(text);
    progress_.StartRun();
    try {
      rendering_.run(text, source_, output_);
    } catch (const std::bad_alloc&) {
      return OutOfMemory(text);
    }
    if (output_.writeError != 0) return WriteFailed(output_.writeError);
    anyFailed_ = anyFailed_ || output_.failed;
    if (const int error = progress_.WriteOutput(output_.out)) return WriteFailed(error);
    WriteMessage(output_.err);
    progress_.RunDone();
    return true;
  }

  bool AnyFailed() const { return anyFailed_; }

 private:
  bool OutOfMemory(std::string_view text) {
    anyFailed_ = true;
    progress_.Erase();
    if (const int error = rendering_.outOfMemory(text, output_)) return WriteFailed(error);
    return true;
  }

  static bool WriteFailed(int error) {
    ReportWriteFailure(error);
    return false;
  }

  const TRendering& rendering_;
  const TPairSource source_;
  TTerminalProgress& progress_;
  TRunOutput output_;
  bool anyFailed_ = false;
};

// The cycles that the search for the classes of x² - D·y² = N goes through
// are as long as periods of other numbers of the same size, a million terms
// at most for D below 2^31: this many, or the longest period allowed, bound
// them, so that no D makes the search endless.
constexpr std::size_t kLongestSearchedCycle = std::size_t{1} << 22;

// pell needs the pair alone, not every convergent that the window keeps.
TPairSource SourceOf(const Options& options) {
  TPairSource source;
  source.method = TPairSource::TMethod::ProductTree;
  source.maxPeriod = options.maxPeriod;
  source.anyD = options.anyD;
  TSolutionRequest& request = source.request;
  request.solutionsGiven = options.solutions != 0;
  request.normGiven = options.norm != 0;
  if (request.solutionsGiven) request.solutions = options.solutions;
  if (request.normGiven) request.norm = options.norm;
  request.longestCycle =
      std::max(kLongestSearchedCycle, static_cast<std::size_t>(options.maxPeriod));
  request.keepTexts = options.json;
  return source;
}

// Runs each text in order, and each line of standard input in place of a
// "-". Stops at a failed write or read, which is reported. Returns the exit
// status: 0 when every run completed, 1 when one ended with an error
// message or writing or reading failed.
int RunBatch(const Options& options) {
  TTerminalProgress progress(options.progress && isatty(STDERR_FILENO) == 1);
  TBatch batch(options.json ? kJson : kListing, SourceOf(options), progress);
  const bool completed = options.ForEachText([&batch](std::string_view text) {
    return text == kStandardInput ? ForEachInputLine(batch) : batch(text);
  });
  return !completed || batch.AnyFailed() ? kFailed : kCompleted;
}

}  // namespace

int main(int argc, char** argv) {
  EndSignalsBetweenLines();
  mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
  ordinaryTerminate = std::get_terminate();
  const Options options = ParseOptions(argc, argv);
  try {
    switch (options.action) {
      case Action::Help:
        return Print(cli_texts::kUsage);
      case Action::Version:
        return Print(cli_texts::kVersion);
      case Action::UsageError:
      case Action::BadValue:
        return RejectOption(RejectionOf(options));
      case Action::Run:
        break;
    }
    return RunBatch(options);
  } catch (const std::bad_alloc&) {
    // Outside a run: the message of an unknown option, a write failure's
    // reason that is not one of pell's own.
    WriteStandardError(cli_texts::kOutOfMemoryLine);
    return kFailed;
  }
}
