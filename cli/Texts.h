// SPDX-License-Identifier: MIT
// Everything pell says beyond the window's lines and messages, word for word:
// its usage and its own errors on standard error.
#pragma once

namespace cli_texts {

inline constexpr char kUsage[] =
    "Aufruf: pell [TEXT]\n"
    "Berechnet den Kettenbruch von Wurzel(D) und die kleinste Lösung der\n"
    "Pellschen Gleichung x² - D·y² = 1 für die Zahl D im TEXT (Vorgabe 1018879)\n"
    "und gibt die Zeilen der Liste aus. Fehler: Meldung auf der Standardfehlerausgabe,\n"
    "Rückgabewert 1.\n";

// Followed by the reason, such as kNoSpace.
inline constexpr char kWriteFailed[] = "pell: Schreiben fehlgeschlagen: ";

// The reasons in German for the errors that writing to a file, a pipe or a
// terminal can meet. The C library gives its texts in
// English unless a German locale is installed, which many systems lack.
inline constexpr char kNoSpace[] = "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
inline constexpr char kBrokenPipe[] = "Der Empfänger hat die Pipe geschlossen";
inline constexpr char kBadDescriptor[] =
    "Die Ausgabe ist nicht geöffnet (ungültiger Dateideskriptor)";
inline constexpr char kInputOutput[] = "Ein-/Ausgabefehler";
inline constexpr char kQuota[] = "Das Kontingent an Plattenplatz ist erschöpft";
inline constexpr char kFileTooLarge[] = "Die Datei ist zu groß";
// Any other error: "Systemfehler 11 (Resource temporarily unavailable)".
inline constexpr char kOtherErrorBefore[] = "Systemfehler ";

}  // namespace cli_texts
