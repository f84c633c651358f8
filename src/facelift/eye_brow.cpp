#include "facelift/eye_brow.h"

#include <algorithm>

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/followers.h"
#include "facelift/row_lenses.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

enum SlotPosition : std::size_t { kCoef, kPara, kRadius, kPoints };
constexpr double kMinRadius = 0.1;

std::vector<RowPoint> Points(const LandmarkTables& tables) {
  return LensPoints(RowsOf(tables.EyebrowKey()), tables.EyebrowDir(), RowPairing::Crossed, false);
}

}  // namespace

std::span<const std::string_view> EyeBrow::SlotNames() const {
  static constexpr std::string_view kNames[] = {"UNIFORM_EYEBROWCOEF", "EYEBROWPARA", "EYEBROWPARARADIUS",
                                                "EYEBROWPOINTS"};
  return kNames;
}

void EyeBrow::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array para, radius;
  if (const LandmarkTables* tables = defined()) {
    const std::size_t rows = tables->EyebrowKey().size();
    const auto param = ReadPairs(config, "EyebrowParam", rows);
    const auto reach = ReadPairs(config, "EyebrowParamRadius", rows);
    if (param && reach) {
      para = PerPoint(Points(*tables), *param);
      radius = PerPoint(Points(*tables), *reach);
    } else if (rows > 0) {
      corelib::LogError("EyeBrow: the parameter file lacks EyebrowParam or EyebrowParamRadius of " +
                        std::to_string(rows) + " pairs; the picture's brows stay");
    }
  }
  shaderParams.Put("eyebrowpointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("eyebrowParaArray", value::Value(para));
  shaderParams.Put("eyebrowParamRadiusArray", value::Value(radius));
  _InitLens(config);
}

void EyeBrow::_InitLens(const value::Value&) {
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  lens = RowLenses(Points(*tables), tables->EyebrowParamScript(), {}, tables->EyebrowParamRadiusScript());
}

void EyeBrow::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kPoints), shaderParams.Get("eyebrowpointArray"));
  quadnode.SetParameter(Slot(kPara), shaderParams.Get("eyebrowParaArray"));
  quadnode.SetParameter(Slot(kRadius), shaderParams.Get("eyebrowParamRadiusArray"));
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{0.0f}));
}

void EyeBrow::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(kPoints) == 0) return;
  SendStrength(quadnode, face.rates);
  quadnode.SetParameter(Slot(kPoints), value::Value(LensPointArray(face.keypoints)));
}

void EyeBrow::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  const RecordedMoves moves = RecordSourceMoves(face);
  AddRecorded(moves, keypointsDisplacement);
  AddFollowers(tables->EyebrowWarpMap(), tables->EyebrowWarpCoef(), moves, keypointsDisplacement);
  AddFollowers(tables->AdvEyebrowWarpMap(), tables->AdvEyebrowWarpCoef(), moves, keypointsDisplacement);
}

void EyeBrow::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config, const ParamEdit& edit,
                              const FaceArgs&) {
  const LandmarkTables* tables = defined();
  const std::int64_t row = tables ? edit.key_index - tables->Eyebrow_start() + 1 : 0;
  EditRowPair(config, edit, row, "EyebrowParam", "EyebrowParamRadius", kMinRadius);
  ShaderParams record;
  SetParams(config, record);
  if (Slot(kPara) == 0) return;
  quadnode.SetParameter(Slot(kPara), record.Get("eyebrowParaArray"));
  quadnode.SetParameter(Slot(kRadius), record.Get("eyebrowParamRadiusArray"));
}

void EyeBrow::UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) {
  coef = edit.value == 1.0 ? 1.0 : 0.0;
  corelib::LogInfo("Eyebrow coef set to: " + value::NumberText(coef));
  SendStrength(quadnode, face.rates);
}

value::Values EyeBrow::GetParams(const value::Value& config) const {
  return {utils::Clone(ListOf(config, "EyebrowParam")), utils::Clone(ListOf(config, "EyebrowParamRadius"))};
}

}  // namespace glimmora::facelift
