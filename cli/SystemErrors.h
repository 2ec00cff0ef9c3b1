// SPDX-License-Identifier: MIT
// Failures of pell's own reading and writing, told in German.
#pragma once

// The reason is in German for the errors that reading and writing the standard
// streams meet in practice; any other gets its number and the C library's
// text: "Systemfehler 11 (Resource temporarily unavailable)".

// "pell: Schreiben fehlgeschlagen: " and the reason, on standard error.
void ReportWriteFailure(int errnum);

// "pell: Lesen fehlgeschlagen: " and the reason, on standard error.
void ReportReadFailure(int errnum);
