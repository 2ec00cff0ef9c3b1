// SPDX-License-Identifier: MIT
// pell's JSON lines as nlohmann-json writes them, and the line of a text for
// which memory ran out, which is written without allocating.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Appends the record on one line, with its line break: nlohmann's compact
// form, with every byte of a text that is no UTF-8 as U+FFFD, so that the
// line is valid JSON, and the C1 controls U+0080 ... U+009F as "\u0080" ...
// "\u009f", the same JSON value, so that no reader's terminal takes one for
// the start of a command.
void AppendJsonLine(const nlohmann::ordered_json& record, std::string& out);

// Writes {"text":…,"error":"Zu wenig Arbeitsspeicher."} for the text on one
// line to standard output, escaped as AppendJsonLine escapes it, without
// allocating: so that every text gets its line, also where memory stays
// exhausted. Returns 0 or the errno of a failed write.
int WriteOutOfMemoryJson(std::string_view text) noexcept;  // NOLINT(bugprone-exception-escape)
