// SPDX-License-Identifier: MIT
// The calculation run that the window's button starts, free of any window
// toolkit: the window, the command-line tool and the tests run this code.
#pragma once

#include <string>

#include "platform/Strings.h"

// The three things the run needs of a window: the text of its input field
// and the lines of its list (clear, append).
class TCalculationWindow {
 public:
  virtual ~TCalculationWindow() = default;
  // The text now in the input field, exactly as typed (UTF-8).
  virtual std::string InputText() = 0;
  virtual TStrings& Items() = 0;
};

// One calculation, everything Button1Click does: clears the list, converts the
// input text, writes the header and the continued fraction of √D with its
// period length, then the solution or "keine Lösung". A rejected text, a
// negative D or exhausted memory ends the run with an exception; the lines
// appended until then stay.
void RunCalculation(TCalculationWindow& window);
