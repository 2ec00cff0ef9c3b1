// SPDX-License-Identifier: MIT
// pell [--json] [--] [TEXT]...: one calculation per TEXT, as the window's
// button runs it, with the list lines on standard output (or one JSON object
// per run), and the box's text of a failed run on standard error.
#include <malloc.h>
#include <unistd.h>

#include <new>
#include <string>
#include <string_view>

#include "Options.h"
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
    return Format(cli_texts::kUnknownOption, {options.unknownOption});
  }
  if (!options.maxPeriodGiven) return cli_texts::kMissingMaxPeriod;
  return Format(cli_texts::kBadMaxPeriod, {options.unknownOption});
}

// Memory ran out where no block of the reserve is left to tell it with an
// exception: what is written stays written, the rest of the batch is lost.
void EndWithoutMemory() noexcept {
  WriteStandardError(cli_texts::kOutOfMemoryLine);
  _exit(kFailed);
}

// How a batch writes its runs: a function per rendering, and where the
// rendering says that a run found no memory for its output.
struct TRendering {
  void (*run)(std::string_view text, const TPairSource& source, TRunOutput& output);
  std::string_view outOfMemoryOut;
  std::string_view outOfMemoryErr;
};

constexpr TRendering kListing{RunListing, "", cli_texts::kOutOfMemoryLine};
// One line per text, so that a reader that pairs texts with lines keeps step.
constexpr TRendering kJson{RunJson, cli_texts::kOutOfMemoryJson, ""};

// Runs each text of a batch and writes each run's output when the run ends.
// A run for whose text, message or JSON memory runs out writes what its
// rendering says for that, made before any run, and the batch goes on.
class TBatch final : public TLineRun {
 public:
  TBatch(const TRendering& rendering, Integer maxPeriod)
      : rendering_(rendering), source_{TPairSource::TMethod::ProductTree, maxPeriod} {}

  // False when writing failed: the batch ends there.
  bool operator()(std::string_view text) override {
    if (!memory_reserve::Hold(EndWithoutMemory)) return OutOfMemory();
    try {
      rendering_.run(text, source_, output_);
    } catch (const std::bad_alloc&) {
      return OutOfMemory();
    }
    anyFailed_ = anyFailed_ || output_.failed;
    return Write(output_.out, output_.err);
  }

  bool AnyFailed() const { return anyFailed_; }

 private:
  bool OutOfMemory() {
    anyFailed_ = true;
    return Write(rendering_.outOfMemoryOut, rendering_.outOfMemoryErr);
  }

  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the streams in their order, out then err
  bool Write(std::string_view out, std::string_view err) {
    if (const int error = WriteStandardOutput(out)) {
      ReportWriteFailure(error);
      return false;
    }
    WriteMessage(err);
    return true;
  }

  const TRendering& rendering_;
  // pell needs the pair alone, not every convergent that the window keeps.
  const TPairSource source_;
  TRunOutput output_;
  bool anyFailed_ = false;
};

// Runs each text in order, and each line of standard input in place of a
// "-". Stops at a failed write or read, which is reported. Returns the exit
// status: 0 when every run completed, 1 when one ended with an error
// message or writing or reading failed.
int RunBatch(const Options& options) {
  TBatch batch(options.json ? kJson : kListing, options.maxPeriod);
  const bool completed = options.ForEachText([&batch](std::string_view text) {
    return text == kStandardInput ? ForEachInputLine(batch) : batch(text);
  });
  return !completed || batch.AnyFailed() ? kFailed : kCompleted;
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, kKeptHeapBytes);
  const Options options = ParseOptions(argc, argv);
  try {
    switch (options.action) {
      case Action::Help:
        return Print(cli_texts::kUsage);
      case Action::Version:
        return Print(cli_texts::kVersion);
      case Action::UsageError:
      case Action::BadMaxPeriod:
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
