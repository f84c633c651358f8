/*
 * Spreads one pair of configured values over all inner eye corner rows, for the shader and for the
 * landmark lenses alike. SetParams fills the shader arrays and rebuilds the lenses from the same
 * configuration; afterwards _DrawQuad sends each frame's points and strength, and AddDisplacements
 * moves the landmarks and their followers. The two sides differ in where a lens starts and in the
 * sign of the x parameter.
 */
#include "facelift/inner_canthus.h"

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/followers.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

constexpr std::string_view kSlotNames[] = {"UNIFORM_INNERCANTHUS_PTS", "UNIFORM_INNERCANTHUS_COEF",
                                           "INNERCANTHUS_PARAM", "INNERCANTHUS_PARAMRADIUS"};
constexpr PairListLayout kLayout{
    .paramKey = "InnercanthusParam",
    .radiusKey = "InnercanthusParamRadius",
    .distAlphaKey = "InnercanthusDistAlphaParam",
    .firstKey = &LandmarkTables::InnerCanthus_start,
    .pointEntry = "innercanthusPointArray",
    .paramEntry = "innercanthusParamArray",
    .radiusEntry = "innercanthusParamRadiusArray",
    .slots = PointsFirst(kSlotNames),
    .paramCountLog = "innercanthusParam size: ",
};

struct Entry1 {
  maths::vector2 param, radius;
};

// Asks for a single pair of each list and answers only when both are there, so no caller sees half
// an entry.
std::optional<Entry1> ReadEntry1(const value::Value& config) {
  const auto param = ReadPairs(config, kLayout.paramKey, 1);
  const auto radius = ReadPairs(config, kLayout.radiusKey, 1);
  if (!param || !radius) return std::nullopt;
  return Entry1{(*param)[0], (*radius)[0]};
}

}  // namespace

InnerCanthus::InnerCanthus(runtime::Runtime& runtime) : PairListModule(runtime, kLayout) {}

void InnerCanthus::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array param, radius;
  const LandmarkTables* tables = defined();
  const auto entry = ReadEntry1(config);
  if (!entry)
    corelib::LogError("InnerCanthus: the parameter file lacks InnercanthusParam or InnercanthusParamRadius");
  // Without tables or entry the arrays stay empty but are still put, and _InitLens leaves no
  // lenses, so values of an earlier configuration do not linger there.
  if (tables && entry)
    for (std::size_t i = 0; i < tables->InnercanthusKey().size(); ++i) {
      param.PushBack(entry->param);
      radius.PushBack(entry->radius);
    }
  PutArrays(shaderParams, param, radius);
  _InitLens(config);
}

void InnerCanthus::_InitLens(const value::Value& config) {
  lens.clear();
  const LandmarkTables* tables = defined();
  const auto entry = ReadEntry1(config);
  if (!tables || !entry) return;
  const auto key = tables->InnercanthusKey();
  const auto dir = tables->InnercanthusDir();
  // Only the lens takes x negated: a parameter of {0.2, 0.1} gives the lens -0.2 and 0.1, while
  // the shader array keeps 0.2. Of the radius pair the lens uses x alone.
  for (std::size_t i = 0; i < key.size() && i < dir.size(); ++i)
    lens.emplace_back(static_cast<std::size_t>(key[i].first.value), static_cast<std::size_t>(dir[i].value),
                      -entry->param.x, entry->param.y, entry->radius.x);
}

void InnerCanthus::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  const LandmarkTables* tables = defined();
  if (Slot(kLayout.slots.point) == 0 || !tables) return;
  // Read from the frame's configuration at each draw, so a change needs no SetParams; a missing
  // value counts as 0, which starts the lens at the first landmark.
  const auto alpha = static_cast<float>(ListOf(face.config, kLayout.distAlphaKey).asNumber().value_or(0.0));
  const auto at = [&](LandmarkId id) {
    const auto index = IndexIn(face.keypoints.size(), id);
    // A landmark the list does not hold reads as the origin, which keeps one entry per row.
    return index ? face.keypoints[*index] : Point(0.0f);
  };
  maths::vector4array points;
  const auto key = tables->InnercanthusKey();
  const auto dir = tables->InnercanthusDir();
  for (std::size_t i = 0; i < key.size() && i < dir.size(); ++i) {
    // With alpha 0.25, a first x of 0.2 and a second of 0.6 blend to 0.15 + 0.15 = 0.3.
    const Point source = at(key[i].first) * (1.0f - alpha) + at(key[i].second) * alpha;
    points.PushBack(utils::_ArrayToVec4(source, at(dir[i])));
  }
  SendStrength(quadnode, face.rates);
  quadnode.SetParameter(Slot(kLayout.slots.point), value::Value(std::move(points)));
}

void InnerCanthus::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  // All source moves are recorded before any is added, so followers take shares of the lens moves
  // alone: a move of 0.01 with factor 0.5 adds 0.005.
  RecordedMoves recorded = RecordSourceMoves(face);
  AddRecorded(recorded, keypointsDisplacement);
  AddFollowers(tables->AdvInnercanthusWarpMap(), tables->AdvInnercanthusWarpCoef(), recorded,
               keypointsDisplacement);
}

}  // namespace glimmora::facelift
