// The four-type face lift's editor side: one face quad for the editor's camera, drawn from landmarks
// the editor passes in pixels, parameter edits routed by key, module switches and the saved table.
#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "facelift/defined_dovra.h"
#include "facelift/driver_config.h"
#include "facelift/face_shin.h"
#include "facelift/facelift_dovra.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "facelift/per_type_frame.h"
#include "facelift/round_eye.h"
#include "platform/corelib/log.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::facelift {
using driver_config::Hundredths;
using driver_config::SetFaceFallOff;
using driver_config::SetNumber;

// Makes the editor's quad and returns it. A repeated call destroys the former quad first, so the
// caller must go on with the latest pointer. The table is loaded only when config is absent, which
// keeps edits already held in it. Without a camera the quad takes sequence 0.
std::shared_ptr<render::QuadNode> FaceliftOptimize::EditorInitialize(
    std::shared_ptr<render::CameraNode> editorCamera, float ratio) {
  inited = true;
  if (config.isAbsent()) LoadConfig();
  _InitParams();
  aspect_ratio = ratio;
  if (face) face->Destroy();
  face = _InitQuad("facelift_dovra editor face", editorCamera ? editorCamera->GetSequence() : 0);
  for (WarpModule* module : Modules()) module->SetCoef(0.0);
  return face;
}

void FaceliftOptimize::EditorUpdate(LandmarkList keypoints, std::optional<maths::vector3> picthrollyaw,
                                    tamrixcore::TexturePtr texture, maths::vector2 size) {
  if (!face) return;
  const float halfWidth = size.x / 2.0f, halfHeight = size.y / 2.0f;
  // Height over width: a 720 by 1280 picture gives 640 / 360, about 1.78. A zero width falls back
  // to 1 instead of dividing by zero.
  aspect_ratio = halfWidth != 0.0f ? halfHeight / halfWidth : 1.0f;
  face->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  // On failure the quad is hidden and the return comes before the backup is replaced, so the last
  // good points stay stored.
  if (!EditorPointsFromPixels(keypoints, size)) {
    face->SetShow(false);
    return;
  }
  keypoints_backup_ = DovraPoints{keypoints, {}};
  picthrollyaw_ = picthrollyaw;
  DrawModules(*face, *keypoints_backup_, picthrollyaw_);
  // A null texture leaves the diffuse slot as it was, so the landmarks can be updated alone.
  if (texture) face->SetParameter(slots_.diffuse, value::Value(texture));
  face->SetShow(true);
}

// Draws again from the points of the last good EditorUpdate, for when parameters changed but the
// landmarks did not. It does not show the quad, so one hidden by a failed update stays hidden.
void FaceliftOptimize::EditorImageUpdate() {
  if (!face || !keypoints_backup_) return;
  const DovraPoints copy = *keypoints_backup_;
  DrawModules(*face, copy, picthrollyaw_);
}

void FaceliftOptimize::UpdateParaValue(int key_index, const std::string& attribute, double value) {
  if (!inited || !face) return;
  const LandmarkTables& tables = defined_dovra();
  // Stands in until the first good EditorUpdate. It is a named local so that the reference below
  // binds to a list that lives until the method ends.
  const LandmarkList none;
  const LandmarkList& points = keypoints_backup_ ? keypoints_backup_->keypoints : none;
  const ParamEdit edit{key_index, attribute, value};
  const FaceArgs args = Args(points);
  // The branches follow the same half-open key ranges as ModuleForKey; a key outside them changes
  // nothing.
  if (key_index == 0) {
    mouth_.UpdateParaValue(*face, config, edit, args);
  } else if (key_index >= tables.face_start() && key_index < tables.nose_start()) {
    faceShin_.UpdateParaValue(*face, config, edit, args);
  } else if (key_index >= tables.nose_start() && key_index < tables.chin_start()) {
    nose_.UpdateParaValue(*face, config, edit, args);
  } else if (key_index >= tables.chin_start() && key_index < tables.HairLine_start()) {
    // Round eye gets its own arguments with the plain rate in each place of Rates, while the other
    // three share the ones built by Args.
    roundEye_.UpdateParaValue(*face, config, edit,
                              FaceArgs{points, aspect_ratio, config, Rates{rate, {rate, rate}}});
  }
}

// Without a quad the modules are skipped but the table is still saved, so edits made through the
// fall-off setters reach the file either way.
void FaceliftOptimize::UpdateCoeff(double value) {
  if (face) {
    const LandmarkList none;
    const LandmarkList& points = keypoints_backup_ ? keypoints_backup_->keypoints : none;
    const FaceArgs args{points, aspect_ratio, config, Rates{rate, {rate, rate}}};
    for (WarpModule* module : Modules()) module->UpdateCoeff(*face, CoeffEdit{value}, args);
  }
  // A failed save is only logged; the caller gets no result to test.
  const core::JsonSaveResult saved =
      runtime_.Get<core::OrvelJson>().SaveJsonObject(config, std::string(kDovraTempParams));
  if (saved)
    corelib::LogInfo("Finished saving params as json file.");
  else
    core::ERROR("facelift_dovra: " + std::string(kDovraTempParams) + " not saved: " + saved.error);
}

value::Value FaceliftOptimize::GetParams() {
  // Runs on each call, even when a table is already held, unlike the load in EditorInitialize. If
  // there is still no table, the record comes back empty.
  LoadConfig();
  const value::Table* table = config.tablePointer();
  auto record = value::Table::Make();
  if (!table) return value::Value(record);
  // The record holds fall-offs as hundredths of the stored number, the inverse of the setters
  // below: 40 in the table reads as 0.4.
  record->rawset("FallOff", Hundredths(table->rawget("FallOff")));
  const value::Table* faceFallOff = table->rawget("FaceFallOff").tablePointer();
  if (faceFallOff)
    record->rawset("FaceFallOff", value::Value(value::Table::List({Hundredths(faceFallOff->rawget(1)),
                                                                   Hundredths(faceFallOff->rawget(2))})));
  else
    corelib::LogWarning("facelift_dovra: the parameter file has no FaceFallOff");
  // A value that is absent or not a number is left out of the record with a warning, so the reader
  // must allow for a missing field.
  const value::Value eyeFallOff = table->rawget("EyescaleFallOff");
  if (eyeFallOff.asNumber())
    record->rawset("EyescaleFallOff", Hundredths(eyeFallOff));
  else
    corelib::LogWarning("facelift_dovra: the parameter file has no EyescaleFallOff");
  const auto list = [](const value::Values& values) { return value::Value(value::Table::List(values)); };
  const value::Values mouth = mouth_.GetParams(config);
  record->rawset("mouthparams", list(mouth));
  const value::Values nose = nose_.GetParams(config);
  // An empty answer has no element 0 to read, so an empty Value is stored in its place.
  record->rawset("noseparams", nose.empty() ? value::Value() : nose[0]);
  const value::Values faceParams = faceShin_.GetParams(config);
  // The two fields are set together or not at all; an answer of any other size leaves both out.
  if (faceParams.size() == 2) {
    record->rawset("FaceParam", faceParams[0]);
    record->rawset("FaceParamRadius", faceParams[1]);
  }
  const value::Values eye = roundEye_.GetParams(config);
  record->rawset("roundeyeParams", eye.empty() ? value::Value() : eye[0]);
  return value::Value(record);
}

// Names are compared exactly, and an unknown one matches no line and changes nothing.
void FaceliftOptimize::_Switch(std::string_view lib, bool on) {
  if (lib == "faceshin") faceShin_._Switch(on);
  if (lib == "mouthscale") mouth_._Switch(on);
  if (lib == "noseshin") nose_._Switch(on);
  if (lib == "roundeye") roundEye_._Switch(on);
}

void FaceliftOptimize::_SetTempCoef(std::string_view lib, double coef) {
  if (lib == "faceshin") faceShin_._SetTempCoef(coef);
  if (lib == "mouthscale") mouth_._SetTempCoef(coef);
  if (lib == "noseshin") nose_._SetTempCoef(coef);
  if (lib == "roundeye") roundEye_._SetTempCoef(coef);
}

// Takes a fraction and stores it times 100, so 0.4 becomes 40. Only the table in memory changes;
// UpdateCoeff writes it to the file.
void FaceliftOptimize::_SetFallOff(double v) {
  SetNumber(config, "FallOff", v * 100.0);
}

// The index counts from 1, matching the rawget(1) and rawget(2) in GetParams.
void FaceliftOptimize::_SetFaceFallOff1(double v) {
  SetFaceFallOff(config, 1, v * 100.0);
}

void FaceliftOptimize::_SetFaceFallOff2(double v) {
  SetFaceFallOff(config, 2, v * 100.0);
}

void FaceliftOptimize::_SetEyescaleFallOff(double v) {
  SetNumber(config, "EyescaleFallOff", v * 100.0);
}

}  // namespace glimmora::facelift
