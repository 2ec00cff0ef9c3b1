// SPDX-License-Identifier: MIT
// Everything pell says beyond the window's lines and messages, word for word:
// its usage, its version, its notes and its own errors on standard error, and
// the names that its JSON output uses. Format fills the "{}" in them.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Format.h"
#include "platform/Messages.h"

namespace cli_texts {

inline constexpr char kUsage[] =
    "Aufruf: pell [--json] [--any-d] [--max-period N] [--no-progress] [--solutions K]\n"
    "            [--norm N] [--] [TEXT]...\n"
    "       pell -h | --help | --version\n"
    "Berechnet für die Zahl D in jedem TEXT den Kettenbruch von Wurzel(D) und die\n"
    "kleinste Lösung der Pellschen Gleichung x² - D·y² = 1 und gibt die Zeilen der\n"
    "Liste aus, zwischen zwei Berechnungen eine Leerzeile. Ohne TEXT: 1018879.\n"
    "Fehler: Meldung auf der Standardfehlerausgabe.\n"
    "\n"
    "  -            liest die TEXTe von der Standardeingabe, einen je Zeile\n"
    "  --json       ein JSON-Objekt je Berechnung, eines je Zeile\n"
    "  --any-d      nimmt D bis 9223372036854775807 (2^63 - 1) statt 32 Bit; über\n"
    "               32 Bit hinaus nur dezimal, hexadezimal bleibt 32 Bit\n"
    "  --max-period N\n"
    "               löst Perioden bis zu N Gliedern (1 bis 2147483647; ohne die\n"
    "               Option 7499 wie das Fenster), längere ergeben \"keine Lösung\"\n"
    "  --no-progress\n"
    "               zeigt auf einem Terminal nicht an, wie weit eine lange\n"
    "               Berechnung ist\n"
    "  --solutions K\n"
    "               listet die ersten K Lösungen (1 bis 1000000) von der kleinsten\n"
    "               an, mit --norm K Lösungen jeder Klasse\n"
    "  --norm N     löst x² - D·y² = N (N ganz, nicht 0, |N| bis 2147483647): die\n"
    "               kleinste Lösung jeder Klasse, nach y und x geordnet; für ein\n"
    "               Quadrat D alle Lösungen mit y >= 0; N = 1 wie ohne die Option\n"
    "  --           beendet die Optionen: alles danach ist TEXT\n"
    "  -h, --help   gibt diese Hilfe aus\n"
    "  --version    gibt Namen und Version aus\n"
    "\n"
    "Beispiele:\n"
    "  pell --solutions 3 61        die drei kleinsten Lösungen für D = 61\n"
    "  pell --norm -3 7             die Klassen von x² - 7·y² = -3\n"
    "  seq 2 99 | pell --norm 2 -   x² - D·y² = 2 für D = 2 bis 99\n"
    "\n"
    "Rückgabewert: 0, wenn jede Berechnung gelaufen ist; 1, wenn eine mit einer\n"
    "Fehlermeldung endete oder Schreiben oder Lesen fehlschlug; 2 bei falschem Aufruf.\n";

// PELL_VERSION is the project's version, given by the build.
inline constexpr char kVersion[] = "pell (Pellsche Gleichung) " PELL_VERSION "\n";

// Then the usage.
inline constexpr char kUnknownOption[] = "pell: unbekannte Option '{}'\n";
// The value, the option, what it expects.
inline constexpr char kBadValue[] = "pell: ungültiger Wert '{}' für {}: erwartet wird {}\n";
// The option, what it expects.
inline constexpr char kMissingValue[] = "pell: {} fehlt der Wert: erwartet wird {}\n";

// With the reason, such as kNoSpace.
inline constexpr char kWriteFailed[] = "pell: Schreiben fehlgeschlagen: {}\n";
inline constexpr char kReadFailed[] = "pell: Lesen fehlgeschlagen: {}\n";

// The reasons in German for the errors that writing to a file, a pipe or a
// terminal and reading from them can meet. The C library gives its texts in
// English unless a German locale is installed, which many systems lack.
struct GermanReason {
  int errnum;
  const char* text;
};
// EAGAIN and EWOULDBLOCK are one value on Linux; ENOMEM says the box's words.
inline constexpr GermanReason kReasons[] = {
    {ENOSPC, "Auf dem Gerät ist kein Speicherplatz mehr verfügbar"},
    {EPIPE, "Der Empfänger hat die Pipe geschlossen"},
    {EIO, "Ein-/Ausgabefehler"},
    {EDQUOT, "Das Kontingent an Plattenplatz ist erschöpft"},
    {EFBIG, "Die Datei ist zu groß"},
    {EISDIR, "Das ist ein Verzeichnis, keine Datei"},
    {ENOMEM, messages::kOutOfMemory},
    {EAGAIN, "Die Datei ist nicht blockierend geöffnet und gerade nicht bereit"},
    {EINVAL, "Die Datei lässt sich so nicht lesen oder beschreiben (ungültiges Argument)"},
    {EACCES, "Keine Berechtigung"},
    {ETIMEDOUT, "Zeitüberschreitung der Verbindung"},
    {ECONNRESET, "Die Verbindung wurde vom Gegenüber zurückgesetzt"},
};
// EBADF names the stream that is not open.
inline constexpr char kOutputNotOpen[] =
    "Die Ausgabe ist nicht geöffnet (ungültiger Dateideskriptor)";
inline constexpr char kInputNotOpen[] =
    "Die Eingabe ist nicht geöffnet (ungültiger Dateideskriptor)";
// Any other error: its number and the C library's text,
// "Systemfehler 11 (Resource temporarily unavailable)".
inline constexpr char kOtherError[] = "Systemfehler {} ({})";

// A note on standard error, such as the one after a run whose "keine Lösung"
// only means that the solver stopped.
inline constexpr char kNote[] = "pell: {}\n";

}  // namespace cli_texts

// The names of the JSON output's fields and the values of "reason".
namespace json_names {
inline constexpr char kText[] = "text";
inline constexpr char kD[] = "D";
inline constexpr char kTerms[] = "terms";
inline constexpr char kPeriod[] = "period";
inline constexpr char kX[] = "x";
inline constexpr char kY[] = "y";
// The solution of x² - D·y² = -1, an object with "x" and "y".
inline constexpr char kMinusOne[] = "minus_one";
inline constexpr char kReason[] = "reason";
inline constexpr char kError[] = "error";
// With --norm: N.
inline constexpr char kNorm[] = "norm";
// With --solutions or --norm: an array of objects with "x" and "y", and
// "class" where both were given.
inline constexpr char kSolutions[] = "solutions";
inline constexpr char kClass[] = "class";

inline constexpr char kReasonAtMostOne[] = "D<=1";
inline constexpr char kReasonSquare[] = "square";
inline constexpr char kReasonPeriodTooLong[] = "period_too_long";
inline constexpr char kReasonCheckFailed[] = "check_failed";
inline constexpr char kReasonNoClass[] = "no_class";
inline constexpr char kReasonCycleTooLong[] = "cycle_too_long";
}  // namespace json_names

namespace cli_texts {

// A text joined from constants at compile time.
template <std::size_t Size>
struct TFixedText {
  char text[Size + 1] = {};
  constexpr operator std::string_view() const { return {text, Size}; }
};

template <std::size_t... Sizes>
constexpr TFixedText<(0 + ... + (Sizes - 1))> Joined(const char (&... pieces)[Sizes]) {
  TFixedText<(0 + ... + (Sizes - 1))> joined;
  std::size_t at = 0;
  for (const std::string_view piece : {std::string_view(pieces, Sizes - 1)...}) {
    for (const char c : piece) joined.text[at++] = c;
  }
  return joined;
}

// Telling that memory ran out must need no memory, so its line on standard
// error, the box's text, is made at compile time.
inline constexpr auto kOutOfMemoryLine = Joined(messages::kOutOfMemory, ".\n");

// The JSON line of a text for which memory ran out is joined from these
// names and the box's text as they stand: none holds a character that JSON
// escapes, nor one beyond ASCII.
constexpr bool NeedsNoEscape(std::string_view text) {
  return std::ranges::none_of(text, [](const char c) {
    return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20 ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}
static_assert(NeedsNoEscape(json_names::kText) && NeedsNoEscape(json_names::kError) &&
              NeedsNoEscape(messages::kOutOfMemory));

}  // namespace cli_texts
