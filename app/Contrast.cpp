// SPDX-License-Identifier: MIT
#include "app/Contrast.h"

#include <algorithm>
#include <cmath>

// Each 0..1 channel is linearised (a straight division near black, a power curve above 0.04045),
// then weighted, green the most; black gives 0 and white 1.
double RelativeLuminance(const QColor& colour) {
  const auto linear = [](float value) {
    const auto channel = static_cast<double>(value);
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  // minmax makes the order of a and b irrelevant; white on black gives (1 + 0.05) / (0 + 0.05) =
  // 21, equal colours give 1.
  const auto [darker, lighter] = std::minmax({RelativeLuminance(a), RelativeLuminance(b)});
  return (lighter + 0.05) / (darker + 0.05);
}

// share 0 gives background and 1 gives foreground; each channel is rounded to an integer.
QColor Mix(const QColor& background, const QColor& foreground, double share) {
  const auto channel = [share](int from, int to) {
    return static_cast<int>(std::lround(from + (to - from) * share));
  };
  return {channel(background.red(), foreground.red()),
          channel(background.green(), foreground.green()),
          channel(background.blue(), foreground.blue())};
}

QColor WithContrast(const QColor& background, const QColor& foreground, double contrast) {
  // A foreground whose contrast is already at or below the target is returned unchanged.
  if (Contrast(background, foreground) <= contrast) return foreground;
  double low = 0.0;
  double high = 1.0;
  // Bisection on the share: high always keeps a mix that reaches the target. After 16 halvings the
  // step is 1/65536, so the result is close to the faintest such mix.
  for (int step = 0; step < 16; ++step) {
    const double middle = (low + high) / 2;
    (Contrast(background, Mix(background, foreground, middle)) >= contrast ? high : low) = middle;
  }
  return Mix(background, foreground, high);
}
