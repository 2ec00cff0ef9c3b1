// SPDX-License-Identifier: MIT
// pell's standard streams: its blocks of output, its messages, the lines it
// reads, and the failures of reading and writing, told in German.
#pragma once

#include <string>
#include <string_view>

// Writes the whole block to standard output with write(2), without a buffer
// of its own: one system call for a run, so that a long batch streams, and a
// failure is seen at once with its cause. Returns 0 or the errno of the
// failure. A signal that EndSignalsBetweenLines took over, come while a line
// is being written, ends pell after that line's break.
int WriteStandardOutput(std::string_view block);

// From now on SIGINT, SIGTERM and SIGHUP end pell with their status at once,
// but never inside a line on standard output: one that comes while a line is
// being written ends pell after the line, a second one at once, for a reader
// that never takes the line. A long calculation writes nothing and ends at
// once. A signal ignored when pell started stays ignored.
void EndSignalsBetweenLines();

// Writes the block to standard error. A failure there has nowhere to be told.
void WriteStandardError(std::string_view block);

// Writes a message to standard error: one line, ended by its line break,
// that may carry an input text. Into a pipe or a file it goes byte for byte;
// on a terminal quoted before the final line break as PutQuotedForTerminal
// quotes (platform/TerminalText.h), so that no input can move the cursor,
// set the title or reach the clipboard.
void WriteMessage(std::string_view line);

// "pell: Schreiben fehlgeschlagen: " and the reason, on standard error. The
// reason is in German for the errors that reading and writing the standard
// streams meet in practice; any other gets its number and the C library's
// text: "Systemfehler 11 (Resource temporarily unavailable)".
void ReportWriteFailure(int errnum);

// Calls run on each line of standard input with its line break removed and
// nothing else (a carriage return before it stays); a last line without a
// line break counts too. Stops when run returns false, and at a failed read,
// which it reports as "pell: Lesen fehlgeschlagen: " and the reason (a line
// that does not fit into memory among them). True at the end of the input.
// run is borrowed, not stored: calling this allocates nothing before the first read.
class TLineRun {
 public:
  virtual bool operator()(std::string_view line) = 0;

 protected:
  ~TLineRun() = default;
};
bool ForEachInputLine(TLineRun& run);
