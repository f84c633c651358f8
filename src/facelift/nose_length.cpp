#include "facelift/nose_length.h"

#include "facelift/config_lists.h"
#include "facelift/face_direction.h"
#include "facelift/followers.h"
#include "facelift/row_lenses.h"
#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "render/nodes/quad_node.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift {
namespace {

enum SlotPosition : std::size_t { kPoints, kCoef, kParam, kRadius };

// One point per landmark of the entries, all towards the direction landmark; the entry is the row.
std::vector<RowPoint> Points(const LandmarkTables& tables) {
  std::vector<RowPoint> points;
  const auto dir = tables.NoselengthDir();
  if (!dir) return points;
  const auto target = static_cast<std::size_t>(dir->value);
  const auto key = tables.NoselengthKey();
  for (std::size_t i = 0; i < key.size(); ++i) {
    points.push_back({i, static_cast<std::size_t>(key[i].first.value), target});
    if (key[i].second) points.push_back({i, static_cast<std::size_t>(key[i].second->value), target});
  }
  return points;
}

}  // namespace

std::span<const std::string_view> NoseLength::SlotNames() const {
  static constexpr std::string_view kNames[] = {"UNIFORM_NOSELENGTH_PTS", "UNIFORM_NOSELENGTH_COEF",
                                                "NOSELENGTH_PARAM", "NOSELENGTH_PARAMRADIUS"};
  return kNames;
}

void NoseLength::SetParams(const value::Value& config, ShaderParams& shaderParams) {
  maths::vector2array para, radius;
  if (const LandmarkTables* tables = defined()) {
    const std::size_t entries = tables->NoselengthKey().size();
    const auto param = ReadPairs(config, "NoselengthParam", entries);
    const auto reach = ReadPairs(config, "NoselengthParamRadius", entries);
    if (param && reach) {
      para = PerPoint(Points(*tables), *param);
      radius = PerPoint(Points(*tables), *reach);
    } else if (entries > 0) {
      corelib::LogError("NoseLength: the parameter file lacks NoselengthParam or NoselengthParamRadius of " +
                        std::to_string(entries) + " pairs; the picture's nose stays");
    }
  }
  shaderParams.Put("noselengthpointArray", value::Value(maths::vector4array{}));
  shaderParams.Put("noseParamArray", value::Value(para));
  shaderParams.Put("noseParamRadiusArray", value::Value(radius));
  _InitLens(config);
}

void NoseLength::_InitLens(const value::Value&) {
  lens.clear();
  const LandmarkTables* tables = defined();
  if (!tables) return;
  lens =
      RowLenses(Points(*tables), tables->NoseLengthParamScript(), {}, tables->NoseLengthParamRadiusScript());
}

void NoseLength::_InitQuad(render::QuadNode& quadnode, const ShaderParams& shaderParams) {
  if (Slot(kCoef) == 0) return;
  quadnode.SetParameter(Slot(kPoints), shaderParams.Get("noselengthpointArray"));
  quadnode.SetParameter(Slot(kParam), shaderParams.Get("noseParamArray"));
  quadnode.SetParameter(Slot(kRadius), shaderParams.Get("noseParamRadiusArray"));
  quadnode.SetParameter(Slot(kCoef), value::Value(maths::vector1{0.0f}));
}

void NoseLength::_DrawQuad(render::QuadNode& quadnode, const FaceArgs& face) {
  if (Slot(kPoints) == 0) return;
  quadnode.SetParameter(Slot(kPoints), value::Value(LensPointArray(face.keypoints)));
  SendStrength(quadnode, face.rates);
}

void NoseLength::AddDisplacements(const FaceArgs& face, DisplacementList& keypointsDisplacement) {
  const LandmarkTables* tables = defined();
  if (!tables) return;
  RecordedMoves recorded = RecordSourceMoves(face);
  AddRecorded(recorded, keypointsDisplacement);
  AddFollowers(tables->NoseLengthWarpMap(), tables->NoseLengthWarpCoef(), recorded, keypointsDisplacement);
}

void NoseLength::UpdateParaValue(render::QuadNode& quadnode, const value::Value& config,
                                 const ParamEdit& edit, const FaceArgs&) {
  const LandmarkTables* tables = defined();
  const std::int64_t entry = tables ? edit.key_index - tables->Noselength_start() + 1 : 0;
  EditRowPair(config, edit, entry, "NoselengthParam", "NoselengthParamRadius");
  ShaderParams record;
  SetParams(config, record);
  if (Slot(kParam) == 0) return;
  quadnode.SetParameter(Slot(kParam), record.Get("noseParamArray"));
  quadnode.SetParameter(Slot(kRadius), record.Get("noseParamRadiusArray"));
}

void NoseLength::UpdateCoeff(render::QuadNode& quadnode, const CoeffEdit& edit, const FaceArgs& face) {
  coef = edit.value == 1.0 ? 1.0 : 0.0;
  corelib::LogInfo("Nose Length coef set to: " + value::NumberText(coef));
  SendStrength(quadnode, face.rates);
}

value::Values NoseLength::GetParams(const value::Value& config) const {
  const value::Value param = CloneCounted(config, "NoselengthParam", "noselengthParam size: ");
  return {param, utils::Clone(ListOf(config, "NoselengthParamRadius"))};
}

}  // namespace glimmora::facelift
