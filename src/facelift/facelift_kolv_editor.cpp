// The fifteen-type face lift's editor side: one face quad for the editor's camera, drawn from
// landmarks the editor passes in pixels, parameter edits routed by key index, module switches by
// editor name, the fall-off setters and the saved table.
#include <algorithm>
#include <vector>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "facelift/defined_kolv.h"
#include "facelift/driver_config.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/facelift_kolv.h"
#include "facelift/per_type_frame.h"
#include "facelift/warp_module.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::facelift::kolv {
namespace {

using driver_config::Hundredths;
using driver_config::SetFaceFallOff;
using driver_config::SetNumber;

// The record fields of each module's parameter lists, in Modules() order.
constexpr std::array<std::array<std::string_view, 3>, kModuleCount> kParamFields{{
    {"FaceParam", "FaceParamRadius", ""},
    {"eyeparams", "", ""},
    {"noseparams", "", ""},
    {"mouthparams", "", ""},
    {"noselengthParam", "noselengthParamRadius", ""},
    {"lipparams", "", ""},
    {"eyeadparams", "", ""},
    {"ChinParam", "ChinParamRadius", ""},
    {"philtrumparams", "", ""},
    {"hairline_param", "hairline_param_radius", ""},
    {"innercanthusParam", "innercanthusParamRadius", "innercanthusDistAlpha"},
    {"outercanthusParam", "outercanthusParamRadius", "outercanthusDistAlpha"},
    {"EyebrowParam", "EyebrowParamRadius", ""},
    {"roundeyeParams", "", ""},
}};

// The order in which UpdateCoeff switches the modules (positions in Modules()).
constexpr std::array<std::size_t, kModuleCount> kCoeffOrder{0, 1, 4, 2, 3, 5, 6, 7, 8, 9, 10, 12, 11, 13};

// One field per list; a module with one field whose answer is several values gives them as a list.
void SetFields(value::Table& record, const std::array<std::string_view, 3>& fields,
               const value::Values& values) {
  // Blank names mark unused places. In each row of kParamFields the named ones come first, so
  // their count also serves as the loop bound below.
  const std::size_t named = static_cast<std::size_t>(
      std::count_if(fields.begin(), fields.end(), [](std::string_view f) { return !f.empty(); }));
  // With one name and, say, three values, the three go under that name as a list. A single value
  // falls through to the loop and is stored bare.
  if (named == 1 && values.size() > 1) {
    record.rawset(fields[0], value::Value(value::Table::List(values)));
    return;
  }
  // Stops at the shorter of the two: three names with two values set the first two fields and
  // leave the third unset, and surplus values are dropped.
  for (std::size_t i = 0; i < named && i < values.size(); ++i) record.rawset(fields[i], values[i]);
}

}  // namespace

value::Value FaceliftOptimize::GetParams() {
  // Runs on each call, whether or not a table is held. If there is still none, the record comes
  // back empty and the modules are not asked.
  LoadConfig();
  const value::Table* table = config.tablePointer();
  auto record = value::Table::Make();
  if (!table) return value::Value(record);
  // The fall-off setters multiply by 100 and this goes the other way, so a stored 40 is given as
  // 0.4.
  record->rawset("FallOff", Hundredths(table->rawget("FallOff")));
  if (const value::Table* faceFallOff = table->rawget("FaceFallOff").tablePointer())
    record->rawset("FaceFallOff", value::Value(value::Table::List({Hundredths(faceFallOff->rawget(1)),
                                                                   Hundredths(faceFallOff->rawget(2))})));
  else
    corelib::LogWarning("facelift_kolv: the parameter file has no FaceFallOff");
  // Each key is checked by itself: a missing one costs a warning and its own field, and the other
  // is still read.
  for (const std::string_view key : {"EyescaleFallOff", "OutercanthusFallOff"}) {
    const value::Value degrees = table->rawget(key);
    if (degrees.asNumber())
      record->rawset(key, Hundredths(degrees));
    else
      corelib::LogWarning("facelift_kolv: the parameter file has no " + std::string(key));
  }
  // Row i of kParamFields must belong to modules_[i]. Reordering one without the other would still
  // compile but file a module's values under another module's names.
  for (std::size_t i = 0; i < kModuleCount; ++i)
    SetFields(*record, kParamFields[i], modules_[i].module->GetParams(config));
  return value::Value(record);
}

std::shared_ptr<render::QuadNode> FaceliftOptimize::EditorInitialize(
    std::shared_ptr<render::CameraNode> editorCamera, float ratio) {
  // A null camera is accepted here and gives sequence 0; the other overload takes a reference and
  // so has a camera to ask.
  return EditorInitializeAt(editorCamera ? editorCamera->GetSequence() : 0, ratio);
}

std::shared_ptr<render::QuadNode> FaceliftOptimize::EditorInitialize(
    const tamrixcore::CameraComponent& camera, float ratio) {
  return EditorInitializeAt(camera.GetSequence(), ratio);
}

// Both overloads end here. The table is loaded only when config holds none, so edits in memory
// survive a new set-up. A former quad is destroyed before the new one is made, which leaves
// pointers from earlier calls out of use.
std::shared_ptr<render::QuadNode> FaceliftOptimize::EditorInitializeAt(int sequence, float ratio) {
  if (!config.tablePointer()) LoadConfig();
  inited = true;
  _InitParams();
  aspect_ratio = ratio;
  if (face) face->Destroy();
  face = _InitQuad("facelift_kolv editor face", sequence);
  for (const ModuleEntry& entry : modules_) entry.module->SetCoef(0.0);
  // The loop above passes a single value to each module; this call names both of EyeAngDis's
  // strengths, so angle and distance each start at 0.
  eyeAngDis_.SetCoef(0.0, 0.0);
  return face;
}

void FaceliftOptimize::EditorUpdate(LandmarkList keypoints, std::optional<maths::vector3> picthrollyaw,
                                    tamrixcore::TexturePtr texture, maths::vector2 size) {
  if (!face) return;
  const float halfWidth = size.x / 2.0f, halfHeight = size.y / 2.0f;
  // Height over width, from the halves: 1080 by 1920 gives 960 / 540, about 1.78. A zero width
  // gives 1 instead of a division by zero.
  aspect_ratio = halfWidth != 0.0f ? halfHeight / halfWidth : 1.0f;
  face->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  // On failure the quad is hidden and both stored point sets keep their earlier values, though the
  // aspect ratio has already changed.
  if (!EditorPointsFromPixels(keypoints, size)) {
    face->SetShow(false);
    return;
  }
  // This is the working set that parameter edits and EditorWarpedKeypoints read; the backup beside
  // it is what EditorImageUpdate restores it from. The second part of DovraPoints stays empty.
  keypoints_ = DovraPoints{keypoints, {}};
  keypoints_backup_ = keypoints_;
  picthrollyaw_ = picthrollyaw;
  DrawModules(*face, *keypoints_, picthrollyaw_);
  if (texture) {
    // A picture (a file, the camera's named picture) holds its top row first, a target its bottom row.
    const bool topRowFirst = texture->GetSource() != tamrixcore::TextureEntity::Source::Attachment;
    // Set together with the texture, so the flag matches the picture it describes: 0 for an
    // attachment, 1 for other sources. With no texture both keep their last values.
    face->SetParameter(slots_.topRowFirst, value::Value(maths::vector1{topRowFirst ? 1.0f : 0.0f}));
    face->SetParameter(slots_.diffuse, value::Value(texture));
  }
  face->SetShow(true);
}

// Draws the last good points again after a parameter change, with no new landmarks. The working
// set is restored from the backup first, so the draw starts from the points EditorUpdate stored.
void FaceliftOptimize::EditorImageUpdate() {
  if (!face || !keypoints_backup_) return;
  keypoints_ = keypoints_backup_;
  DrawModules(*face, *keypoints_, picthrollyaw_);
}

LandmarkList FaceliftOptimize::EditorWarpedKeypoints() {
  // Without stored points the answer is an empty list, which callers must expect before the first
  // good EditorUpdate.
  return keypoints_ ? _getWarpedKeyPoints(keypoints_->keypoints) : LandmarkList{};
}

void FaceliftOptimize::UpdateParaValue(int key_index, const std::string& attribute, double value) {
  if (!inited || !face) return;
  const LandmarkTables& tables = defined_kolv();
  // Used while no points are stored. Being a named local, it lives as long as the reference and
  // the FaceArgs built from it are used.
  const LandmarkList none;
  const LandmarkList& points = keypoints_ ? keypoints_->keypoints : none;
  const ParamEdit edit{key_index, attribute, value};
  // Each place of Rates gets the same rate, so an edit does not depend on which fade a module has
  // in the list.
  const FaceArgs args{points, aspect_ratio, config, Rates{rate, {rate, rate}}};
  // {first key, module position}; a key belongs to the last entry whose first key it reaches.
  const std::array<std::pair<int, std::size_t>, 14> ranges{{{-3, 13},
                                                            {-2, 5},
                                                            {-1, 1},
                                                            {0, 3},
                                                            {tables.face_start(), 0},
                                                            {tables.nose_start(), 2},
                                                            {tables.chin_start(), 7},
                                                            {tables.HairLine_start(), 9},
                                                            {tables.Philtrum_start(), 8},
                                                            {tables.Noselength_start(), 4},
                                                            {tables.InnerCanthus_start(), 10},
                                                            {tables.Eyebrow_start(), 12},
                                                            {tables.OuterCanthus_start(), 11},
                                                            {tables.EyeAngDis_start(), 6}}};
  // Both ends are inclusive: -3 is the lowest key taken and EyeAngDis_start() the highest. Other
  // keys return without touching a module.
  if (key_index < ranges.front().first || key_index > tables.EyeAngDis_start()) return;
  // The scan overwrites this with each row reached, so the rows must rise by first key. Key -1
  // passes the rows for -3 and -2 and ends on position 1, the eye scale.
  std::size_t position = ranges.front().second;
  for (const auto& [first, module] : ranges)
    if (key_index >= first) position = module;
  modules_[position].module->UpdateParaValue(*face, config, edit, args);
}

// The modules get the value first and the table is saved after that. The save does not depend on a
// quad, and a failure is only logged.
void FaceliftOptimize::UpdateCoeff(double value) {
  SetEveryCoeff(value);
  const core::JsonSaveResult saved =
      runtime_.Get<core::OrvelJson>().SaveJsonObject(config, std::string(kTempParams));
  if (saved)
    corelib::LogInfo("Finished saving params as json file.");
  else
    core::ERROR("facelift_kolv: " + std::string(kTempParams) + " not saved: " + saved.error);
}

void FaceliftOptimize::SetEveryCoeff(double value) {
  // Without a quad there is nothing to set parameters on, so the value is dropped and not kept for
  // a later quad.
  if (face) {
    const LandmarkList none;
    const LandmarkList& points = keypoints_ ? keypoints_->keypoints : none;
    const FaceArgs args{points, aspect_ratio, config, Rates{rate, {rate, rate}}};
    // Walks kCoeffOrder and not the list itself, so the nose length at position 4 comes before the
    // nose at position 2. The value fills both places of CoeffEdit.
    for (const std::size_t position : kCoeffOrder)
      modules_[position].module->UpdateCoeff(*face, CoeffEdit{value, value}, args);
  }
}

// The two eye names return early because "eyeangle" is also a name in the module list, and the
// loop would otherwise switch the module through its general _Switch. A name found nowhere changes
// nothing.
void FaceliftOptimize::_Switch(std::string_view lib, bool on) {
  if (lib == "eyeangle") return eyeAngDis_._SwitchAng(on);
  if (lib == "eyedistance") return eyeAngDis_._SwitchDis(on);
  for (const ModuleEntry& entry : modules_)
    if (entry.editorName == lib) entry.module->_Switch(on);
}

// Follows the same name rules as _Switch, so the two must be changed together when a module is
// renamed or added.
void FaceliftOptimize::_SetTempCoef(std::string_view lib, double coef) {
  if (lib == "eyeangle") return eyeAngDis_._SetAngTempCoef(coef);
  if (lib == "eyedistance") return eyeAngDis_._SetDisTempCoef(coef);
  for (const ModuleEntry& entry : modules_)
    if (entry.editorName == lib) entry.module->_SetTempCoef(coef);
}

// Takes a fraction and stores it times 100: 0.25 becomes 25. The change stays in memory until
// UpdateCoeff saves the table, and GetParams divides it back.
void FaceliftOptimize::_SetFallOff(double v) {
  SetNumber(config, "FallOff", v * 100.0);
}

// Entry 1 is the first of the pair, as GetParams reads it; the second setter writes entry 2.
void FaceliftOptimize::_SetFaceFallOff1(double v) {
  SetFaceFallOff(config, 1, v * 100.0);
}

void FaceliftOptimize::_SetFaceFallOff2(double v) {
  SetFaceFallOff(config, 2, v * 100.0);
}

// The key must match the one GetParams reads, or the edit would be stored but never given back.
void FaceliftOptimize::_SetOutercanthusFallOff(double v) {
  SetNumber(config, "OutercanthusFallOff", v * 100.0);
}

void FaceliftOptimize::_SetEyescaleFallOff(double v) {
  SetNumber(config, "EyescaleFallOff", v * 100.0);
}

}  // namespace glimmora::facelift::kolv
