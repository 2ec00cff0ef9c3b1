// SPDX-License-Identifier: MIT
// The calculation run that the window's button starts, free of any window
// toolkit: the window, the command-line tool and the tests run this code.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Strings.h"
#include "platform/Types.h"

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

// RunCalculation for a user: returns what the error box shows when the run
// fails (the message with its full stop), or nothing when it ends normally.
// The lines appended until a failure stay.
std::optional<std::string> RunCalculationShowingError(TCalculationWindow& window);

// A window without a screen: a fixed input text and a list of lines kept
// elsewhere. The command-line tool, the fuzzer and the tests run in it.
class TTextWindow : public TCalculationWindow {
 public:
  TTextWindow(std::string input, TStrings& items) : input_(std::move(input)), items_(items) {}
  std::string InputText() override { return input_; }
  TStrings& Items() override { return items_; }

 private:
  std::string input_;
  TStrings& items_;
};
