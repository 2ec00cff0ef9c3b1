// SPDX-License-Identifier: MIT
// The runs of one call of pell, one after the other.
#pragma once

#include <string>
#include <vector>

#include "Runner.h"

// Runs runner on each text in order, and on each line of standard input in
// place of a "-". Each run's output is written when the run ends. A run for
// whose text, message or JSON memory runs out writes nothing but the box's
// "Zu wenig Arbeitsspeicher." and the batch goes on. Stops at a failed write
// or read (a line too long for memory among them), which it reports.
// Returns the exit status: 0 when every run completed, 1 when one ended with
// an error message or writing or reading failed.
int RunBatch(const std::vector<std::string>& texts, TRunner& runner);
