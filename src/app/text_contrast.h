#pragma once

#include <cmath>
#include <cstdint>

// How readable text of one colour is on another: the contrast ratio of their relative
// luminances (1:1 to 21:1). Low-vision users need 4.5:1 for text of the program's sizes.
namespace parlino::contrast {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

inline constexpr double kReadableText = 4.5;

inline double Channel(std::uint8_t value) {
  const double c = value / 255.0;
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double Luminance(Rgb colour) {
  return 0.2126 * Channel(colour.r) + 0.7152 * Channel(colour.g) + 0.0722 * Channel(colour.b);
}

inline double Ratio(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (la > lb ? la + 0.05 : lb + 0.05) / (la > lb ? lb + 0.05 : la + 0.05);
}

// The text colour of a disabled control on face: a grey as far from the enabled text (black on a
// light face, white on a dark one) as it can be while keeping a margin over 4.5:1 against face,
// so that disabled stays visibly different from enabled and still readable.
inline Rgb DisabledTextOn(Rgb face) {
  constexpr double kWanted = kReadableText + 0.5;
  const bool lightFace = Luminance(face) >= Luminance(Rgb{118, 118, 118});
  Rgb best = lightFace ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
  for (int level = 0; level <= 255; ++level) {
    const auto grey = static_cast<std::uint8_t>(lightFace ? level : 255 - level);
    const Rgb candidate{grey, grey, grey};
    if (Ratio(candidate, face) >= kWanted)
      best = candidate;
    else
      break;
  }
  return best;
}

}  // namespace parlino::contrast
