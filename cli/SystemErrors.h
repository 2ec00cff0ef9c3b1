// SPDX-License-Identifier: MIT
// Failures of pell's own reading and writing, told in German.
#pragma once

#include <string>

// The reason for an errno value in German; an error without a German text
// gets its number and the C library's text.
std::string ErrorReason(int errnum);

// "pell: Schreiben fehlgeschlagen: " and the reason, on standard error.
void ReportWriteFailure(int errnum);

// "pell: Lesen fehlgeschlagen: " and the reason, on standard error.
void ReportReadFailure(int errnum);
