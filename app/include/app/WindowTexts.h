// SPDX-License-Identifier: MIT
// The window's own texts; the application title is also the caption of its error boxes.
#pragma once

namespace window_texts {
inline constexpr char kApplicationTitle[] = "Pellsche Gleichung";
inline constexpr char kLabelCaption[] = "D = ";
inline constexpr char kButtonCaption[] = "Berechnen";
// What a screen reader calls the list: the label names the input field.
inline constexpr char kListName[] = "Kettenbruch und Lösung";
// The list's context menu; "&" marks the key that picks an entry.
inline constexpr char kCopyLines[] = "&Kopieren";
inline constexpr char kSelectAllLines[] = "&Alles auswählen";
inline constexpr char kCopyX[] = "&x kopieren";
inline constexpr char kCopyY[] = "&y kopieren";
// What a screen reader calls the error box's icon.
inline constexpr char kErrorIconName[] = "Fehler";
// The buttons of the title bar that the program draws itself on Wayland.
inline constexpr char kMinimise[] = "Minimieren";
inline constexpr char kClose[] = "Schließen";
}  // namespace window_texts
