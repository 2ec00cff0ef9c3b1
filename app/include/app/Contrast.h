// SPDX-License-Identifier: MIT
// Colour contrast as readers of a screen need it: the ratio of two relative
// luminances, each plus 0.05 (4.5 : 1 for normal text, 3 : 1 for the edge
// of a control).
#pragma once

#include <QColor>

// The relative luminance of an sRGB colour: each channel made linear, then
// weighted by how bright the eye sees it.
double RelativeLuminance(const QColor& colour);

double Contrast(const QColor& a, const QColor& b);

// The colour share of the way from background to foreground.
QColor Mix(const QColor& background, const QColor& foreground, double share);

// The colour between background and foreground nearest to the background
// that still has the contrast against it; the foreground where even that
// falls short. The luminance grows steadily along the way, so halving finds it.
QColor WithContrast(const QColor& background, const QColor& foreground, double contrast);
