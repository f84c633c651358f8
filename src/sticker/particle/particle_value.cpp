/*
 * Converts loosely typed description tables into typed particle values, and flattens the simple
 * ones into a minimum and maximum vector. DecodeParticleValue picks the shape from the mode word
 * and the keys present, then passes the matching part to a helper. Decoding is all or nothing: a
 * missing or malformed required part gives no value, never a partly filled one.
 */
#include "sticker/particle/particle_value.h"

#include <cmath>

#include "sticker/headtarget/config_keys.h"
#include "sticker/particle/particledefine.h"

namespace glimmora::sticker {
namespace {

std::optional<double> Real(const value::Value& given) {
  const std::optional<double> number = given.asNumber();
  // Infinity and NaN are refused here, and the decoders take their numbers through this check, so
  // no decoded number is either of them.
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<std::vector<double>> Reals(const value::Value& list) {
  if (!list.isTable()) return std::nullopt;
  std::vector<double> reals;
  for (const value::Value& entry : ListEntries(list)) {
    const std::optional<double> real = Real(entry);
    // One bad entry rejects the whole list. Dropping it would move later entries down and pair
    // them with the wrong partners, such as a curve value with another key's time.
    if (!real) return std::nullopt;
    reals.push_back(*real);
  }
  return reals;
}

std::optional<maths::vector4> Colour(const value::Value& list) {
  const std::optional<std::vector<double>> reals = Reals(list);
  // Four numbers are required and further ones are ignored: 1, 0.5, 0, 1, 9 gives (1, 0.5, 0, 1),
  // while three numbers give nothing.
  if (!reals || reals->size() < 4) return std::nullopt;
  return maths::vector4((*reals)[0], (*reals)[1], (*reals)[2], (*reals)[3]);
}

std::optional<ParticleValue> DecodeCurve(const value::Value& curve) {
  ParticleCurve decoded;
  std::optional<std::vector<double>> time = Reals(KeyOf(curve, "time")),
                                     values = Reals(KeyOf(curve, "value"));
  if (!time || !values) return std::nullopt;
  decoded.time = std::move(*time);
  decoded.value = std::move(*values);
  // Tangents and length are optional, and a malformed one is treated like a missing one: the curve
  // still decodes, with that member empty.
  decoded.intangent = Reals(KeyOf(curve, "intangent"));
  decoded.outtangent = Reals(KeyOf(curve, "outtangent"));
  decoded.length = Real(KeyOf(curve, "length"));
  return decoded;
}

std::optional<ParticleValue> DecodeGradient(const value::Value& gradient) {
  ParticleGradient decoded;
  decoded.mode = KeyOf(gradient, "mode");
  // Each row ties a key to the member of decoded it fills, so the loop can treat the four lists
  // alike. All four are required; a single missing one fails the gradient.
  const std::pair<const char*, std::vector<double>*> lists[] = {{"alphatimekey", &decoded.alphatimekey},
                                                                {"alphavalue", &decoded.alphavalue},
                                                                {"colortimekey", &decoded.colortimekey},
                                                                {"colorvalue", &decoded.colorvalue}};
  for (const auto& [key, into] : lists) {
    std::optional<std::vector<double>> reals = Reals(KeyOf(gradient, key));
    if (!reals) return std::nullopt;
    *into = std::move(*reals);
  }
  return decoded;
}

std::optional<ParticleValue> DecodeRange(const value::Value& given) {
  const std::optional<double> min = Real(KeyOf(given, "constantmin")),
                              max = Real(KeyOf(given, "constantmax"));
  if (!min || !max) return std::nullopt;
  // The bounds are kept as given, without sorting: a minimum of 5 and a maximum of 2 stay in that
  // order.
  return ParticleRange{*min, *max};
}

}  // namespace

bool HasParticleMode(const value::Value& given, std::string_view mode) {
  const std::string* text = KeyOf(given, "mode").asString();
  return text && *text == mode;
}

std::optional<ParticleValue> DecodeParticleValue(const value::Value& given) {
  namespace kind = particledefine::valueTypeStr;
  if (!given.isTable()) return std::nullopt;
  // Tested before the range keys, so a constant that also carries constantmin and constantmax
  // stays a constant. If its number is bad the answer is nothing; no other shape is tried.
  if (HasParticleMode(given, kind::constant)) {
    const std::optional<double> c = Real(KeyOf(given, "constant"));
    if (!c) return std::nullopt;
    return ParticleConstant{*c};
  }
  // The presence of both keys outweighs the mode words tested below: a table in curve mode with
  // constantmin 1 and constantmax 3 decodes as the range 1 to 3 and its curve is not read.
  if (HasKey(given, "constantmin") && HasKey(given, "constantmax")) return DecodeRange(given);
  if (HasParticleMode(given, kind::color)) {
    const std::optional<maths::vector4> colour = Colour(KeyOf(given, "color"));
    if (!colour) return std::nullopt;
    return ParticleColour{*colour};
  }
  if (HasParticleMode(given, kind::twocolors)) {
    const std::optional<maths::vector4> min = Colour(KeyOf(given, "colormin")),
                                        max = Colour(KeyOf(given, "colormax"));
    if (!min || !max) return std::nullopt;
    return ParticleColourRange{*min, *max};
  }
  if (HasParticleMode(given, kind::twoconstants)) return DecodeRange(given);
  if (HasParticleMode(given, kind::curve)) return DecodeCurve(KeyOf(given, "curve"));
  if (HasParticleMode(given, kind::gradient)) return DecodeGradient(KeyOf(given, "gradient"));
  return std::nullopt;
}

std::optional<std::pair<maths::vector4, maths::vector4>> DecodeParticlePair(const value::Value& given) {
  const std::optional<ParticleValue> decoded = DecodeParticleValue(given);
  if (!decoded) return std::nullopt;
  // Plain numbers travel in the first component with the rest zero. A constant 2 gives (2, 0, 0,
  // 0) twice, and a range 1 to 3 gives (1, 0, 0, 0) and (3, 0, 0, 0).
  if (const auto* c = std::get_if<ParticleConstant>(&*decoded))
    return std::pair{maths::vector4(c->value, 0, 0, 0), maths::vector4(c->value, 0, 0, 0)};
  if (const auto* r = std::get_if<ParticleRange>(&*decoded))
    return std::pair{maths::vector4(r->min, 0, 0, 0), maths::vector4(r->max, 0, 0, 0)};
  if (const auto* colour = std::get_if<ParticleColour>(&*decoded))
    return std::pair{colour->colour, colour->colour};
  if (const auto* range = std::get_if<ParticleColourRange>(&*decoded))
    return std::pair{range->min, range->max};
  // Curves and gradients have no such pair, so the caller gets the same empty answer as for a
  // value that failed to decode.
  return std::nullopt;
}

}  // namespace glimmora::sticker
