// SPDX-License-Identifier: MIT
// What the window program says on the terminal, word for word: its usage,
// its version, a wrong call and a missing display.
#pragma once

namespace command_line_texts {

inline constexpr char kUsage[] =
    "Aufruf: pellsche-gleichung [Qt-Optionen]\n"
    "       pellsche-gleichung -h | --help | --version\n"
    "Öffnet das Fenster \"Pellsche Gleichung\": Kettenbruch von Wurzel(D) und\n"
    "kleinste Lösung der Pellschen Gleichung x² - D·y² = 1.\n"
    "Für die Befehlszeile: pell --help.\n"
    "\n"
    "  -platform NAME    die Qt-Plattform (xcb, wayland, offscreen ...)\n"
    "  -display ANZEIGE  der X-Server\n"
    "  -h, --help        gibt diese Hilfe aus\n"
    "  --version         gibt Namen und Version aus\n"
    "\n"
    "Rückgabewert: 0 nach dem Schließen des Fensters; 1 ohne Bildschirm;\n"
    "2 bei falschem Aufruf.\n";

// PELL_VERSION is the project's version, given by the build.
inline constexpr char kVersion[] = "pellsche-gleichung (Pellsche Gleichung) " PELL_VERSION "\n";

// Each followed by the usage.
inline constexpr char kUnknownOption[] = "pellsche-gleichung: unbekannte Option '{}'\n";
inline constexpr char kUnexpectedArgument[] = "pellsche-gleichung: unerwartetes Argument '{}'\n";

inline constexpr char kNoDisplay[] =
    "pellsche-gleichung: kein Bildschirm: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.\n";

// When Qt is to open the window on Wayland but has no Wayland platform
// plugin: the display is there, the plugin is not.
inline constexpr char kNoWaylandPlugin[] =
    "pellsche-gleichung: Qt fehlt das Wayland-Plugin, ohne das sich das Fenster in der "
    "Wayland-Sitzung nicht öffnet; es ist im Debian-Paket qt6-wayland "
    "(apt install qt6-wayland).\n";

// When a display is named but Qt cannot open it (no server answers, no plugin
// for the platform).
inline constexpr char kNoPlatform[] =
    "pellsche-gleichung: kein Bildschirm: Qt kann die Anzeige nicht öffnen "
    "(DISPLAY, WAYLAND_DISPLAY oder -platform prüfen).\n";

}  // namespace command_line_texts
