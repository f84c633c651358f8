// The per-type face lifts' editor side: one face quad for the editor's camera, drawn from landmarks
// the editor passes in pixels, parameter edits routed by key, module switches by editor name, the
// fall-off setters and the saved table.
#include <algorithm>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "facelift/driver_config.h"
#include "facelift/per_type_driver.h"
#include "facelift/per_type_frame.h"
#include "facelift/warp_module.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using driver_config::Hundredths;
using driver_config::SetFaceFallOff;
using driver_config::SetNumber;

// Names must fill the array from the front, as the count of non-empty ones serves as the limit.
// Two names with three values store the first two values; one name with two values stores both as
// a list.
void SetFields(value::Table& record, const ParamFields& fields, const value::Values& values) {
  const std::size_t named = static_cast<std::size_t>(std::count_if(
      fields.fields.begin(), fields.fields.end(), [](std::string_view f) { return !f.empty(); }));
  if (fields.form == FieldForm::Listed || (named == 1 && values.size() > 1)) {
    record.rawset(fields.fields[0], value::Value(value::Table::List(values)));
    return;
  }
  for (std::size_t i = 0; i < named && i < values.size(); ++i) record.rawset(fields.fields[i], values[i]);
}

}  // namespace

value::Value PerTypeDriver::GetParams() {
  LoadConfig();
  const value::Table* table = config.tablePointer();
  auto record = value::Table::Make();
  // Without a table the editor gets an empty record and the modules are not asked.
  if (!table) return value::Value(record);
  record->rawset("FallOff", Hundredths(table->rawget("FallOff")));
  if (const value::Table* faceFallOff = table->rawget("FaceFallOff").tablePointer())
    record->rawset("FaceFallOff", value::Value(value::Table::List({Hundredths(faceFallOff->rawget(1)),
                                                                   Hundredths(faceFallOff->rawget(2))})));
  else
    corelib::LogWarning(Named(": the parameter file has no FaceFallOff"));
  for (const std::string_view key : profile_.fallOffKeys) {
    const value::Value degrees = table->rawget(key);
    // A key without a number is logged and left out of the record, not filled with a default.
    if (degrees.asNumber())
      record->rawset(key, Hundredths(degrees));
    else
      corelib::LogWarning(Named(": the parameter file has no ") + std::string(key));
  }
  for (const ParamFields& fields : profile_.paramFields)
    SetFields(*record, fields, modules_[fields.position].module->GetParams(config));
  return value::Value(record);
}

std::shared_ptr<render::QuadNode> PerTypeDriver::EditorInitialize(
    std::shared_ptr<render::CameraNode> editorCamera, float ratio) {
  // Without a camera the quad draws at sequence 0.
  return EditorInitializeAt(editorCamera ? editorCamera->GetSequence() : 0, ratio);
}

std::shared_ptr<render::QuadNode> PerTypeDriver::EditorInitialize(const tamrixcore::CameraComponent& camera,
                                                                  float ratio) {
  return EditorInitializeAt(camera.GetSequence(), ratio);
}

std::shared_ptr<render::QuadNode> PerTypeDriver::EditorInitializeAt(int sequence, float ratio) {
  // A table already in memory is kept, so edits made to it survive another editor set-up.
  if (!config.tablePointer()) LoadConfig();
  inited = true;
  _InitParams();
  // Set before _InitQuad, which sizes the grid and fills the aspect slot from it.
  aspect_ratio = ratio;
  if (face) face->Destroy();
  face = _InitQuad(Named(" editor face"), sequence);
  // Strengths from earlier use do not carry over: the editor starts with every module at 0.
  for (const ModuleEntry& entry : modules_) entry.module->SetCoef(0.0);
  ResetOwnStrengths();
  return face;
}

void PerTypeDriver::EditorUpdate(LandmarkList keypoints, std::optional<maths::vector3> picthrollyaw,
                                 tamrixcore::TexturePtr texture, maths::vector2 size) {
  if (!face) return;
  // The halves cancel out: 1080 by 1920 gives 960 / 540, about 1.78.
  const float halfWidth = size.x / 2.0f, halfHeight = size.y / 2.0f;
  aspect_ratio = halfWidth != 0.0f ? halfHeight / halfWidth : 1.0f;
  SendAspect(*face);
  // Turns the pixel positions into relative ones in place. When that fails the quad is hidden, and
  // the landmarks and pose of the last successful update stay stored.
  if (!EditorPointsFromPixels(keypoints, size)) {
    face->SetShow(false);
    return;
  }
  keypoints_ = DovraPoints{keypoints, {}};
  picthrollyaw_ = picthrollyaw;
  DrawModules(*face, *keypoints_, picthrollyaw_);
  // A null texture leaves the picture sent before in place.
  if (texture) {
    if (profile_.topRowFirst) {
      // A picture (a file, the camera's named picture) holds its top row first, a target its bottom row.
      const bool topRowFirst = texture->GetSource() != tamrixcore::TextureEntity::Source::Attachment;
      face->SetParameter(slots_.topRowFirst, value::Value(maths::vector1{topRowFirst ? 1.0f : 0.0f}));
    }
    face->SetParameter(slots_.diffuse, value::Value(texture));
  }
  face->SetShow(true);
}

void PerTypeDriver::EditorImageUpdate() {
  // Draws again from the stored landmarks and pose, so that changed fall-offs and parameters show
  // without new input.
  if (!face || !keypoints_) return;
  DrawModules(*face, *keypoints_, picthrollyaw_);
}

LandmarkList PerTypeDriver::EditorWarpedKeypoints() {
  return keypoints_ ? _getWarpedKeyPoints(keypoints_->keypoints) : LandmarkList{};
}

void PerTypeDriver::UpdateParaValue(int key_index, const std::string& attribute, double value) {
  // Edits are sent straight to the editor's quad, so they are ignored until there is one.
  if (!inited || !face) return;
  const std::optional<std::size_t> position = profile_.moduleForKey(profile_.tables(), key_index);
  if (!position) return;
  // Stands in when no landmarks are stored. It is a named local because points is a reference to
  // it.
  const LandmarkList none;
  const LandmarkList& points = keypoints_ ? keypoints_->keypoints : none;
  // Every module gets the plain rate here, whatever fade its entry names.
  const FaceArgs args{points, aspect_ratio, config, Rates{rate, {rate, rate}}};
  modules_[*position].module->UpdateParaValue(*face, config, ParamEdit{key_index, attribute, value}, args);
}

void PerTypeDriver::UpdateCoeff(double value) {
  // Does nothing without an editor quad, but the table is saved all the same.
  SetEveryCoeff(value);
  const core::JsonSaveResult saved =
      runtime_.Get<core::OrvelJson>().SaveJsonObject(config, std::string(profile_.tempParams));
  if (saved)
    corelib::LogInfo("Finished saving params as json file.");
  else
    core::ERROR(Named(": ") + std::string(profile_.tempParams) + " not saved: " + saved.error);
}

void PerTypeDriver::SetEveryCoeff(double value) {
  if (!face) return;
  const LandmarkList none;
  const LandmarkList& points = keypoints_ ? keypoints_->keypoints : none;
  const FaceArgs args{points, aspect_ratio, config, Rates{rate, {rate, rate}}};
  // Goes by the profile's coefficient order, which may differ from the draw order.
  for (const std::size_t position : coeffOrder_)
    modules_[position].module->UpdateCoeff(*face, CoeffEdit{value, value}, args);
}

void PerTypeDriver::_Switch(std::string_view lib, bool on) {
  // All entries with this name are switched; an unknown name changes nothing.
  for (const ModuleEntry& entry : modules_)
    if (entry.editorName == lib) entry.module->_Switch(on);
}

void PerTypeDriver::_SetTempCoef(std::string_view lib, double coef) {
  for (const ModuleEntry& entry : modules_)
    if (entry.editorName == lib) entry.module->_SetTempCoef(coef);
}

// The editor works in hundredths: 0.4 is stored as 40. The new value acts from the next
// DrawModules, which reads the table anew.
void PerTypeDriver::_SetFallOff(double v) {
  SetNumber(config, "FallOff", v * 100.0);
}

// Element 1 of the list feeds faceRate[0], and element 2 feeds faceRate[1].
void PerTypeDriver::_SetFaceFallOff1(double v) {
  SetFaceFallOff(config, 1, v * 100.0);
}

void PerTypeDriver::_SetFaceFallOff2(double v) {
  SetFaceFallOff(config, 2, v * 100.0);
}

// One number serves both yaw and pitch.
void PerTypeDriver::_SetOutercanthusFallOff(double v) {
  SetNumber(config, "OutercanthusFallOff", v * 100.0);
}

// Once this key is set, eyescaleRate no longer follows rate.
void PerTypeDriver::_SetEyescaleFallOff(double v) {
  SetNumber(config, "EyescaleFallOff", v * 100.0);
}

}  // namespace glimmora::facelift
