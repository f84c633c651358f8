/*
 * Scales the philtrum in the picture and in the landmarks from one set of row parameters.
 * SetParams prepares the shader's lists and the lenses, _DrawQuad sends a face's current points,
 * and AddDisplacements shifts the landmarks to match. The landmark tables decide which points take
 * part; without them no lens is built and no landmark moves. Points fixes the lens order that the
 * point, parameter and lens lists share.
 */
#include "facelift/philtrum_scale.h"

#include "facelift/config_lists.h"
#include "facelift/followers.h"
#include "facelift/row_lenses.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

// Positions in kSlots, so both have to keep the same order.
enum SlotPosition : std::size_t { kCoef, kPoints, kParams };
constexpr WarpSlot kSlots[] = {{"UNIFORM_PHILTRUMCOEF"},
                               {"PHILTRUMPOINTS", "philtrumpointArray"},
                               {"PHILTRUMPARAMS", "philtrumParaArray"}};

std::vector<RowPoint> Points(const LandmarkTables& tables) {
  return LensPoints(RowsOf(tables.PhiltrumKey()), tables.PhiltrumDir(), RowPairing::Crossed, false);
}

}  // namespace

PhiltrumScale::PhiltrumScale(runtime::Runtime& runtime) : LenModule(runtime, kSlots) {}

void PhiltrumScale::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array params;
  if (const LandmarkTables* tables = defined()) {
    const std::size_t rows = tables->PhiltrumKey().size();
    // The file holds one pair per row and the shader needs one per lens, so PerPoint spreads them:
    // two rows give four entries. Without the pairs the list stays empty.
    if (const auto pairs = ReadPairs(config, "philtrumparam", rows))
      params = PerPoint(Points(*tables), *pairs);
    else if (rows > 0)
      corelib::LogError("PhiltrumScale: the parameter file lacks philtrumparam of " + std::to_string(rows) +
                        " pairs {y, r}; the philtrum stays");
  }
  // The points depend on the face, so an empty list goes in here and _DrawQuad sends the real one.
  shaderParams.Put("philtrumpointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("philtrumParaArray", value::Value(params));
  _InitLens(config);
}

void PhiltrumScale::_InitLens(const value::Value& config) {
  // Cleared before the checks, so missing tables or pairs leave no lenses from an earlier
  // configuration.
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const auto pairs = ReadPairs(config, "philtrumparam", tables->PhiltrumKey().size());
  if (!pairs) return;
  std::vector<PushPair> push;
  std::vector<float> radius;
  for (const maths::vector2& pair : *pairs) {
    // The pair's x is the configured y, the push across; nothing is pushed along. A pair {0.1,
    // 1.5} gives push {0, 0.1} and radius factor 1.5.
    push.push_back({0.0f, pair.x});
    radius.push_back(pair.y);
  }
  lens = RowLenses(Points(*tables), push, {}, radius);
}

void PhiltrumScale::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  const LandmarkTables* tables = defined();
  if (Slot(kPoints) == 0 || !tables) return;
  SendStrength(quadnode, face.rates);
  maths::vector4array points;
  for (const RowPoint& point : Points(*tables)) {
    // A landmark outside the list gives a zero vector instead of no entry, so entry i still
    // belongs to lens i and its parameters.
    if (point.source < face.keypoints.size() && point.target < face.keypoints.size())
      points.PushBack(utils::_ArrayToVec4(face.keypoints[point.source], face.keypoints[point.target]));
    else
      points.PushBack(maths::vector4(0.0f));
  }
  quadnode.SetParameter(Slot(kPoints), value::Value(std::move(points)));
}

void PhiltrumScale::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  RecordedMoves recorded = RecordSourceMoves(face);
  const auto key = tables->PhiltrumKey();
  if (key.size() >= 2) {
    const int a = key[1].first.value, b = key[1].second.value;
    // Both moves have to exist, since reading a missing one with [] would insert it. Ids 84 and 90
    // set the move of 87. This comes before the two calls below so that the middle landmark is
    // shifted too and its followers can use its move.
    if (recorded.contains(a) && recorded.contains(b))
      recorded[(a + b) / 2] = (recorded[a] + recorded[b]) * 0.5f;
  }
  AddRecorded(recorded, keypointsDisplacement);
  AddFollowers(tables->AdvPhiltrumWarpMap(), tables->AdvPhiltrumWarpCoef(), recorded, keypointsDisplacement);
}

void PhiltrumScale::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config,
                                    const ParamEdit& edit, const FaceArgs&) {
  const LandmarkTables* tables = defined();
  // Rows and their elements count from 1: with a start of 10, key 11 is row 2. Without tables the
  // row is 0, which is no row.
  const std::int64_t row = tables ? edit.key_index - tables->Philtrum_start() + 1 : 0;
  if (edit.attribute == "Y")
    SetRowElement(config, "philtrumparam", row, 1, edit.value);
  else if (edit.attribute == "R")
    SetRowElement(config, "philtrumparam", row, 2, edit.value);
  ResendEditedSlots(quadnode, config, {{kParams, "philtrumParaArray"}});
}

value::Values PhiltrumScale::GetParams(const value::Value& config) const {
  return {utils::Clone(ListOf(config, "philtrumparam"))};
}

}  // namespace glimmora::facelift
