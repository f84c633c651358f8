#pragma once
// What the change-colour pass makes of one hair pixel, written out from its formula (the shader's
// comment): the shade of the hair's luma through the brightness curve, the levels of the brightness
// range and the brightness; the target colour at that shade (the "color" blend, or soft light on the
// second path); the saturation curve; then the look-up table, here a function of the colour. Colours
// are 0..1.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace glimmora::sticker::testing {

using Rgb = std::array<double, 3>;

struct HairColourSettings {
  double brightness = 1.0;
  double shadow = 0.0, midTone = 0.5, highlight = 1.0;
  std::array<double, 4> brightnessCurve{0, 0, 1, 0}, saturationCurve{0, 0, 1, 0};
  bool softLight = false;                 // the second change-colour path
  std::function<Rgb(const Rgb&)> lookUp;  // none: the identity table
};

inline double Luma(const Rgb& c) {
  return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

inline double Curve(const std::array<double, 4>& k, double x) {
  return std::clamp(((k[0] * x + k[1]) * x + k[2]) * x + k[3], 0.0, 1.0);
}

inline Rgb ClipColor(Rgb c) {
  const double l = Luma(c);
  const double low = std::min({c[0], c[1], c[2]}), high = std::max({c[0], c[1], c[2]});
  for (double& v : c) {
    if (low < 0.0) v = l + (v - l) * l / std::max(l - low, 1e-5);
    if (high > 1.0) v = l + (v - l) * (1.0 - l) / std::max(high - l, 1e-5);
    v = std::clamp(v, 0.0, 1.0);
  }
  return c;
}

inline Rgb WithLuma(Rgb c, double l) {
  const double d = l - Luma(c);
  for (double& v : c) v += d;
  return ClipColor(c);
}

inline Rgb SoftLight(double backdrop, const Rgb& source) {
  Rgb out{};
  const double b = backdrop;
  const double d = b <= 0.25 ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
  for (int i = 0; i < 3; ++i) {
    const double s = source[i];
    out[i] = s < 0.5 ? b - (1 - 2 * s) * b * (1 - b) : b + (2 * s - 1) * (d - b);
  }
  return out;
}

inline double HairShade(const Rgb& picture, const HairColourSettings& k) {
  const double l = Curve(k.brightnessCurve, Luma(picture));
  const double t = std::clamp((l - k.shadow) / std::max(k.highlight - k.shadow, 1e-4), 0.0, 1.0);
  const double mid = std::clamp(k.midTone, 0.01, 0.99);
  return std::clamp(std::pow(t, std::log(0.5) / std::log(mid)) * k.brightness, 0.0, 1.0);
}

inline Rgb Resaturate(const Rgb& c, const HairColourSettings& k) {
  const double saturation = std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
  if (saturation < 1e-4) return c;
  const double l = Luma(c), scale = Curve(k.saturationCurve, saturation) / saturation;
  Rgb out = c;
  for (double& v : out) v = l + (v - l) * scale;
  return ClipColor(out);
}

// The colour of a hair pixel of full weight over `picture` with the target colour `target`.
inline Rgb RecolouredHair(const Rgb& picture, const Rgb& target, const HairColourSettings& k) {
  const double shade = HairShade(picture, k);
  const Rgb coloured = k.softLight ? SoftLight(shade, target) : WithLuma(target, shade);
  const Rgb saturated = Resaturate(coloured, k);
  return k.lookUp ? k.lookUp(saturated) : saturated;
}

// 0..255 bytes as a colour, and back (rounded).
inline Rgb Unit(const std::uint8_t* p) {
  return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0};
}
inline std::array<int, 3> Bytes(const Rgb& c) {
  return {static_cast<int>(std::lround(c[0] * 255)), static_cast<int>(std::lround(c[1] * 255)),
          static_cast<int>(std::lround(c[2] * 255))};
}

}  // namespace glimmora::sticker::testing
