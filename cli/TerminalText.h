// SPDX-License-Identifier: MIT
// Input text as a terminal may show it.
#pragma once

#include <string>
#include <string_view>

// The text with every byte that a terminal could take as a command written
// out C style: "\t", "\r", "\n" and the like by name, every other control
// character, DEL, the C1 controls U+0080 ... U+009F and every byte that is
// not part of valid UTF-8 as "\x" and two hexadecimal digits ("\x1b",
// "\x7f", "\xc2\x9b", "\xff"). Printable ASCII and valid UTF-8 stay.
std::string EscapedForTerminal(std::string_view text);
