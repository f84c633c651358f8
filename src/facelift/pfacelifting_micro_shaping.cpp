/*
 * Chooses the start value of each micro-shaping slot by looking its name up in tables grouped by
 * value type, and enters the effect in the catalogue. The first match decides, so a name belongs
 * in one table only. A slot without a table or a case of its own gets no value.
 */
#include "facelift/pfacelifting_micro_shaping.h"

#include <algorithm>

#include "maths/vector_arrays.h"

namespace glimmora::facelift {
namespace {

// These start as empty lists of 2D points. The names have to match kMicroShapingSlots letter for
// letter, or the slot falls through to no start value.
constexpr std::array<std::string_view, 8> kListSlots{
    "UNIFORM_LEFT_EYES", "UNIFORM_RIGHT_EYES", "UNIFORM_LEFT_PTS", "UNIFORM_RIGHT_PTS",
    "UNIFORM_FOREHEAD",  "UNIFORM_NOSE",       "UNIFORM_MOUSE",    "UNIFORM_CHIN"};
// Two floats each, both starting at 0.
constexpr std::array<std::string_view, 5> kPairSlots{"UNIFORM_FACECOEF", "UNIFORM_EYE_LARGE",
                                                     "UNIFORM_FACE_NARROW", "UNIFORM_CANTHUS_OPEN",
                                                     "UNIFORM_CANTHUS_ANGLE"};
constexpr std::array<std::string_view, 10> kScalarSlots{
    "UNIFORM_CHIN_LENG",      "UNIFORM_NOSE_NARROW",  "UNIFORM_NOSE_LENG", "UNIFORM_EYE_DIS",
    "UNIFORM_MOUTH",          "UNIFORM_MACINTOSH",    "UNIFORM_LINE_HAIR", "UNIFORM_NOSE_HUMP",
    "UNIFORM_NOSE_HUMP_RATE", "UNIFORM_PHILTRUM_LENG"};

template <std::size_t N>
bool In(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::optional<value::Value> pfaceliftingMicroShaping::StartValue(std::string_view slot, float aspect) const {
  if (slot == "UNIFORM_RATIOASPECT") return value::Value(maths::vector1{aspect});
  if (In(kListSlots, slot)) return value::Value(maths::vector2array{});
  if (slot == "UNIFORM_FACES_BOX") return value::Value(maths::vector4array{});
  if (In(kPairSlots, slot)) return value::Value(maths::vector2(0.0f));
  if (In(kScalarSlots, slot)) return value::Value(maths::vector1{0.0f});
  // Eight of the 33 slots end here, among them UNIFORM_FACESNUM, UNIFORM_CHINCOEF and
  // UNIFORM_SCALERATIO.
  return std::nullopt;
}

void RegisterPfaceliftingMicroShaping(gpu_engine::PostEffectCatalogue& catalogue,
                                      tamrixcore::IMaterialSystem& materials) {
  RegisterGridWarpEffect<pfaceliftingMicroShaping>(catalogue, materials, kPfaceliftingMicroShapingScript);
}

}  // namespace glimmora::facelift
