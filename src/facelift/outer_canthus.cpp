/*
 * Moves the eye corners with one lens per eye for each row of the tables' OutercanthusKey, and
 * gives the picture one further row halfway between the first two. SetParams fills the material's
 * arrays and rebuilds the landmark lenses, _InitQuad sends the constant falloff, and _DrawQuad
 * sends the points, references and strength for each face. AddDisplacements uses the lenses to
 * move the landmarks and their followers. Points and parameters are matched by position, row by
 * row with the first eye before the second.
 */
#include "facelift/outer_canthus.h"

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/followers.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// The values index kSlotNames and are also handed to kLayout.slots, so a new slot has to be
// inserted at the same place in both lists.
enum SlotPosition : std::size_t { kPoints, kCoef, kFalloff, kRef, kParam, kRadius };
constexpr std::string_view kSlotNames[] = {"UNIFORM_OUTERCANTHUS_PTS",     "UNIFORM_OUTERCANTHUS_COEF",
                                           "UNIFORM_OUTERCANTHUS_FALLOFF", "UNIFORM_OUTERCANTHUS_REF",
                                           "OUTERCANTHUS_PARAM",           "OUTERCANTHUS_PARAMRADIUS"};
constexpr PairListLayout kLayout{
    .paramKey = "OutercanthusParam",
    .radiusKey = "OutercanthusParamRadius",
    .distAlphaKey = "OutercanthusDistAlphaParam",
    .firstKey = &LandmarkTables::OuterCanthus_start,
    .paramEntry = "outercanthusParamArray",
    .radiusEntry = "outercanthusParamRadiusArray",
    .slots = {kSlotNames, kCoef, kParam, kRadius, kPoints},
    .paramCountLog = "outercanthusParam size: ",
};
constexpr float kYFactor = -5.0f;

// Column 0 is the first id of the row and any other column the second; the loops here pass only 0
// and 1.
LandmarkId Eye(const IdPair& row, std::size_t j) {
  return j == 0 ? row.first : row.second;
}

}  // namespace

OuterCanthus::OuterCanthus(runtime::Runtime& runtime) : PairListModule(runtime, kLayout) {}

void OuterCanthus::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array param, radius;
  if (const LandmarkTables* tables = defined()) {
    // The additional row belongs to the midpoint lenses that _DrawQuad appends. Two key rows make
    // three parameter rows and, with two eyes, six entries, matching its six points.
    const std::size_t rows = tables->OutercanthusKey().size() + 1;
    const auto pairs = ReadPairs(config, kLayout.paramKey, rows);
    const auto reach = ReadPairs(config, kLayout.radiusKey, rows);
    if (pairs && reach) {
      for (std::size_t i = 0; i < rows; ++i)
        for (int eye = 0; eye < 2; ++eye) {
          param.PushBack((*pairs)[i]);
          radius.PushBack((*reach)[i]);
        }
    } else if (rows > 1) {
      corelib::LogError(
          "OuterCanthus: the parameter file lacks OutercanthusParam or OutercanthusParamRadius of " +
          std::to_string(rows) + " pairs; the eye corners stay");
    }
  }
  PutArrays(shaderParams, param, radius);
  _InitLens(config);
}

void OuterCanthus::_InitLens(const value::Value& config) {
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto key = tables->OutercanthusKey();
  const auto dir = tables->OutercanthusDir();
  // Only the key rows are needed here, since the midpoint row exists for the picture and has no
  // landmark to move.
  const auto pairs = ReadPairs(config, kLayout.paramKey, key.size());
  const auto reach = ReadPairs(config, kLayout.radiusKey, key.size());
  if (!pairs || !reach) return;
  for (std::size_t i = 0; i < key.size() && i < dir.size(); ++i)
    for (std::size_t j = 0; j < 2; ++j)
      lens.emplace_back(static_cast<std::size_t>(Eye(key[i], j).value),
                        static_cast<std::size_t>(Eye(dir[i], j).value), -(*pairs)[i].x,
                        kYFactor * (*pairs)[i].y, (*reach)[i].x);
}

void OuterCanthus::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  // The base class sets up the common slots first; the falloff is added here because _DrawQuad
  // does not send it.
  PairListModule::_InitQuad(quadnode, shaderParams);
  if (Slot(kCoef) != 0) quadnode.SetParameter(Slot(kFalloff), value::Value(maths::vector1{1.0f}));
}

void OuterCanthus::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  const LandmarkTables* tables = defined();
  if (Slot(kPoints) == 0 || !tables) return;
  const auto key = tables->OutercanthusKey();
  const auto dir = tables->OutercanthusDir();
  const auto ref = tables->OutercanthusEyeRef();
  // The midpoint needs key rows 0 and 1, and each key row reads the direction row with the same
  // index.
  if (key.size() < 2 || dir.size() < key.size()) return;
  const LandmarkList& p = face.keypoints;
  // Read from the configuration at each draw; a missing number gives 0, which leaves the points
  // where they are.
  const auto alpha = static_cast<float>(ListOf(face.config, kLayout.distAlphaKey).asNumber().value_or(0.0));
  const auto spread = [&](Point q, std::size_t j) {
    // Stretches the vertical distance from the eye's first direction landmark by 1 + alpha: with
    // alpha 0.5, a y of 0.40 against 0.42 becomes 0.39, so the gap grows from 0.02 to 0.03. x is
    // untouched.
    q.y = (1.0f + alpha) * q.y - alpha * PointAt(p, Eye(dir[0], j)).y;
    return q;
  };
  maths::vector4array points;
  for (std::size_t i = 0; i < key.size(); ++i)
    for (std::size_t j = 0; j < 2; ++j)
      points.PushBack(utils::_ArrayToVec4(spread(PointAt(p, Eye(key[i], j)), j), PointAt(p, Eye(dir[i], j))));
  // Added after all key rows, because its parameters are the last row of the arrays. It aims at
  // the direction landmark of row 0.
  for (std::size_t j = 0; j < 2; ++j) {
    const Point mid = (PointAt(p, Eye(key[0], j)) + PointAt(p, Eye(key[1], j))) * 0.5f;
    points.PushBack(utils::_ArrayToVec4(spread(mid, j), PointAt(p, Eye(dir[0], j))));
  }
  // One point per eye, midway between the two reference rows; with fewer than two rows an empty
  // array is sent.
  maths::vector2array references;
  if (ref.size() >= 2)
    for (std::size_t k = 0; k < 2; ++k)
      references.PushBack((PointAt(p, Eye(ref[0], k)) + PointAt(p, Eye(ref[1], k))) * 0.5f);
  SendStrength(quadnode, face.rates);
  quadnode.SetParameter(Slot(kPoints), value::Value(std::move(points)));
  quadnode.SetParameter(Slot(kRef), value::Value(std::move(references)));
}

void OuterCanthus::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  // Recorded before anything is added, so corners and followers work from the same moves.
  RecordedMoves recorded = RecordSourceMoves(face);
  AddRecorded(recorded, keypointsDisplacement);
  AddFollowers(tables->AdvOutercanthusWarpMap(), tables->AdvOutercanthusWarpCoef(), recorded,
               keypointsDisplacement);
}

}  // namespace glimmora::facelift
