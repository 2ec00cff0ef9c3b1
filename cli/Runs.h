// SPDX-License-Identifier: MIT
// One run of a batch as pell writes it: the window's lines, or one JSON object.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "run/CalculationRun.h"

// What one run gives the standard streams. A batch keeps one from run to run,
// so that its strings keep their memory and a batch of any length runs in the
// memory of its largest run.
struct TRunOutput {
  std::string out;
  // A message line, or empty.
  std::string err;
  // The run ended with an error message.
  bool failed = false;
  // A listing was written before: the next one begins after an empty line.
  bool listed = false;
  // Where a listing goes while its run goes on, a block of whole lines at
  // a time: 0 or the errno of a failed write. So a long listing (thousands
  // of solutions) takes a block's memory and a solution's, not its whole
  // length; out holds what is not written yet. Unset: out holds the whole
  // listing once the run ends.
  std::function<int(std::string_view block)> write;
  // The errno of such a write that failed, or 0. The run ended there.
  int writeError = 0;
};

// The lines of the run, one empty line between its listing and the one
// before, if any (a run that fails before its header lists nothing); for
// standard error the box's text, or a note where "keine Lösung" only means
// that the solver stopped.
// source says how x and y are found, and the longest period solved.
void RunListing(std::string_view text, const TPairSource& source, TRunOutput& output);

// The object of the run on one line (JSON Lines): the text, then as far as
// the run got D, the partial quotients a(0) ... a(r), the period length r,
// and x and y as decimal texts (and those of x² - D·y² = -1 for an odd r), or
// the reason for "keine Lösung", or the box's text of a failed run, written
// as AppendJsonLine writes it. Nothing for standard error. Memory that runs
// out for the object is std::bad_alloc, for which the caller writes
// WriteOutOfMemoryJson's line.
void RunJson(std::string_view text, const TPairSource& source, TRunOutput& output);
