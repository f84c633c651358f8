/*
 * Turns one entry of a package's warp list into numbers a warp node can be built from. The radial
 * and the patch reader start from the same circle keys and share the conversions to world units;
 * the radial one then lets its landmarks choose scale and depth. A key that can't be used ends in
 * an empty optional, never in a half-filled result. The trigger keys are read apart and refuse
 * nothing.
 */
#include "sticker/deformation/warp_entry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"
#include "sticker/deformation/defordefined.h"
#include "sticker/headtarget/config_keys.h"

namespace glimmora::sticker {
namespace {

namespace dd = defordefined;

// An absent number is turned into NaN so that one isfinite test refuses it together with NaN and
// infinity.
std::optional<double> FiniteNumber(const value::Value& value) {
  const double number = value.asNumber().value_or(NAN);
  if (!std::isfinite(number)) return std::nullopt;
  return number;
}

// The first two numbers of a list, or nothing.
std::optional<maths::vector2> Pair(const value::Value& list) {
  const std::vector<value::Value> items = ListEntries(list);
  if (items.size() < 2) return std::nullopt;
  const std::optional<double> x = FiniteNumber(items[0]), y = FiniteNumber(items[1]);
  if (!x || !y) return std::nullopt;
  return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
}

std::nullopt_t Refuse(const char* what) {
  corelib::LogError(std::string("deformation: a warp entry without ") + what + " makes no warp");
  return std::nullopt;
}

// The diameter in template pixels, the box's top-left corner and the centre offset in radii.
struct CircleKeys {
  double diameter = 0;
  maths::vector2 corner, centerOffset;
};

std::optional<CircleKeys> ReadCircleKeys(const value::Value& entry) {
  const std::vector<value::Value> size = ListEntries(KeyOf(entry, "deformSize"));
  const std::optional<double> diameter = FiniteNumber(size.empty() ? value::Value() : size.front());
  const std::optional<maths::vector2> corner = Pair(KeyOf(KeyOf(entry, "originRef"), "position"));
  const std::optional<maths::vector2> offset = Pair(KeyOf(entry, "centerOffset"));
  if (!diameter) return Refuse("a deformSize diameter");
  if (!corner) return Refuse("an originRef position");
  if (!offset) return Refuse("a centerOffset pair");
  if (*diameter <= 0) {
    corelib::LogWarning("deformation: a warp circle of diameter " + std::to_string(*diameter) +
                        " draws nothing");
    return std::nullopt;
  }
  return CircleKeys{*diameter, *corner, *offset};
}

// The box centre relative to the face template centre, y turned upwards, in world units.
maths::vector2 CentreOnHead(const CircleKeys& keys) {
  // Template pixels count from the top-left corner, so the centre is the corner plus r on both
  // axes: diameter 200 at (100, 50) gives (200, 150). Subtracting y from faceCenterY, rather than
  // the other way round, is what turns the axis upwards.
  const double r = keys.diameter / 2;
  return {static_cast<float>((keys.corner.x + r - dd::faceCenterX) * dd::pixelScale),
          static_cast<float>((dd::faceCenterY - keys.corner.y - r) * dd::pixelScale)};
}

// The offset is a share of the radius, so it scales with it: radius 2 and offset (0.5, 0.25) give
// (1, -0.5).
maths::vector2 Displacement(double radius, const maths::vector2& centerOffset) {
  return {static_cast<float>(radius * centerOffset.x), static_cast<float>(-radius * centerOffset.y)};
}

std::optional<std::vector<std::int64_t>> ReadIndices(const value::Value& entry) {
  std::vector<std::int64_t> indices;
  for (const value::Value& item : ListEntries(KeyOf(KeyOf(entry, "originRef"), "indices"))) {
    const std::optional<std::int64_t> index = item.asInteger();
    // One index that is negative or no integer refuses the whole list, so the averaged depth never
    // rests on part of it.
    if (!index || *index < 0) return std::nullopt;
    indices.push_back(*index);
  }
  // An empty list is refused as well, because ReadRadialEntry divides by the number of indices.
  if (indices.empty()) return std::nullopt;
  return indices;
}

std::optional<RadialProfile> ReadProfile(const value::Value& entry) {
  const std::vector<value::Value> table = ListEntries(KeyOf(entry, "radialTable"));
  if (table.size() < kRadialProfileSize) return std::nullopt;
  RadialProfile profile{};
  for (std::size_t u = 0; u < kRadialProfileSize; ++u) {
    const std::optional<double> value = FiniteNumber(table[u]);
    if (!value) return std::nullopt;
    // Clamping first keeps the product within the 0 to 255 a byte can hold: 0.5 gives 127.5 and
    // rounds to 128, 1.7 gives 255.
    profile[u] = static_cast<std::uint8_t>(std::lround(std::clamp(*value, 0.0, 1.0) * 255.0));
  }
  return profile;
}

}  // namespace

std::optional<RadialEntry> ReadRadialEntry(const value::Value& entry) {
  const std::optional<CircleKeys> keys = ReadCircleKeys(entry);
  if (!keys) return std::nullopt;
  std::optional<std::vector<std::int64_t>> indices = ReadIndices(entry);
  if (!indices) return Refuse("originRef indices");
  const std::optional<RadialProfile> profile = ReadProfile(entry);
  if (!profile) return Refuse("256 radialTable values");

  RadialEntry out;
  out.refIndex = std::move(*indices);
  out.profile = *profile;
  // Starts true because the loop ands over the landmarks: a single one off the face contour makes
  // the warp free.
  out.contourAnchored = true;
  double depth = 0;
  for (const std::int64_t index : out.refIndex) {
    out.contourAnchored = out.contourAnchored && dd::OnFaceContour(index);
    depth += dd::LandmarkDepth(index);
  }
  depth /= static_cast<double>(out.refIndex.size());
  // The factor scales the radius, and through it the centre displacement, but not the position,
  // which CentreOnHead takes from the unscaled diameter.
  const double factor = out.contourAnchored ? dd::zoomCircleMod.contour : dd::zoomCircleMod.free;
  out.circle.radius = keys->diameter / 2 * dd::pixelScale * factor;
  out.circle.centerModelOffset = Displacement(out.circle.radius, keys->centerOffset);
  out.circle.position = maths::vector3(CentreOnHead(*keys), static_cast<float>(depth));
  out.ratiox = out.contourAnchored ? dd::zoom.x : dd::zoom.normal;
  out.ratioy = out.contourAnchored ? dd::zoom.y : dd::zoom.normal;
  return out;
}

std::optional<WarpCircle> ReadPatchEntry(const value::Value& entry) {
  const std::optional<CircleKeys> keys = ReadCircleKeys(entry);
  if (!keys) return std::nullopt;
  WarpCircle out;
  out.radius = keys->diameter * dd::pixelScale / 2;
  out.centerModelOffset = Displacement(out.radius, keys->centerOffset);
  out.position = maths::vector3(CentreOnHead(*keys), static_cast<float>(dd::transferDepth));
  return out;
}

WarpTriggerKeys ReadWarpTriggerKeys(const value::Value& entry) {
  const auto integer = [&](const char* key) { return KeyOf(entry, key).asInteger(); };
  const value::Value stop = KeyOf(entry, "triggerStop");
  // A triggerStop that is no boolean stays empty, so it can be told from an explicit false.
  return {integer("triggerType"), integer("displayFrames"), integer("triggerDelay"),
          stop.isBoolean() ? stop.asBoolean() : std::nullopt};
}

}  // namespace glimmora::sticker
