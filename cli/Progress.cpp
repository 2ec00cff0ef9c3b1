// SPDX-License-Identifier: MIT
#include "Progress.h"

#include <cstdio>
#include <new>

#include "Streams.h"

namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr auto kShowEvery = std::chrono::milliseconds(200);

// To the start of the line, the text, then erase what a longer one left.
constexpr char kReturn[] = "\r";
constexpr char kEraseToEnd[] = "\x1b[K";
// Erasing needs no memory.
constexpr char kErase[] = "\r\x1b[K";

std::string StageText(TProgressStage stage, std::size_t done, std::size_t total) {
  switch (stage) {
    case TProgressStage::Expansion:
      return "pell: Kettenbruch: " + std::to_string(done) + " Glieder";
    case TProgressStage::Products:
      return "pell: Produkte: " + std::to_string(total == 0 ? 0 : done * 100 / total) + " %";
    case TProgressStage::Check:
      break;
  }
  return "pell: Prüfung x² - D·y² = 1";
}

}  // namespace

TTerminalProgress::TTerminalProgress(bool enabled)
    : enabled_(enabled), batchStart_(TClock::now()), runStart_(batchStart_) {
  if (enabled_) SetProgress(this);
}

TTerminalProgress::~TTerminalProgress() {
  if (enabled_) SetProgress(nullptr);
  Erase();
}

void TTerminalProgress::StartRun() {
  const std::lock_guard<std::mutex> only(line_);
  runStart_ = TClock::now();
}

void TTerminalProgress::Report(TProgressStage stage, std::size_t done, std::size_t total) {
  if (!enabled_) return;
  const std::unique_lock<std::mutex> only(line_, std::try_to_lock);
  if (!only.owns_lock()) return;
  // The stage's text is made only when it is shown.
  const TClock::time_point now = TClock::now();
  if (now - runStart_ < kQuietTime || (shown_ && now - lastShown_ < kShowEvery)) return;
  try {
    Show(StageText(stage, done, total), runStart_);
  } catch (const std::bad_alloc&) {
    // Where memory runs out the run says so; its progress is not worth a failure.
  }
}

void TTerminalProgress::RunDone() {
  const std::lock_guard<std::mutex> only(line_);
  ++runsDone_;
  // A single run has shown its own progress.
  if (!enabled_ || runsDone_ < 2) return;
  const TClock::time_point now = TClock::now();
  if (now - batchStart_ < kQuietTime || (shown_ && now - lastShown_ < kShowEvery)) return;
  const double seconds = std::chrono::duration<double>(now - batchStart_).count();
  char line[96];
  // The line fits: a count of 20 digits and a rate of as many.
  if (std::snprintf(line, sizeof line, "pell: %zu D fertig, %.1f D/s", runsDone_,
                    static_cast<double>(runsDone_) / seconds) < 0) {
    return;
  }
  try {
    Show(line, batchStart_);
  } catch (const std::bad_alloc&) {
    // As in Report.
  }
}

void TTerminalProgress::Show(const std::string& text, TClock::time_point since) {
  const TClock::time_point now = TClock::now();
  if (now - since < kQuietTime) return;
  WriteStandardError(kReturn + text + kEraseToEnd);
  lastShown_ = now;
  shown_ = true;
}

void TTerminalProgress::Erase() {
  const std::lock_guard<std::mutex> only(line_);
  if (!shown_) return;
  WriteStandardError(kErase);
  shown_ = false;
}
