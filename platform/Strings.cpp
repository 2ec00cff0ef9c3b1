// SPDX-License-Identifier: MIT
#include "platform/Strings.h"

// Empties the list, so the next Add starts a new one.
void TStringList::Clear() {
  lines_.clear();
}

// Appends a copy of the line after those already held.
void TStringList::Add(const std::string& line) {
  lines_.push_back(line);
}
