#include "facelift/facelift_kolv.h"

#include <algorithm>
#include <cmath>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection/records/face_info.h"
#include "detection_sources/videodecet.h"
#include "facelift/chin_scale.h"
#include "facelift/defined_kolv.h"
#include "facelift/displacement_list.h"
#include "facelift/driver_config.h"
#include "facelift/eye_ang_dis.h"
#include "facelift/eye_brow.h"
#include "facelift/eye_scale.h"
#include "facelift/face_direction.h"
#include "facelift/face_shin.h"
#include "facelift/hair_line.h"
#include "facelift/inner_canthus.h"
#include "facelift/lip_scale.h"
#include "facelift/mouth_scale.h"
#include "facelift/newfacelift_params.h"
#include "facelift/nose_length.h"
#include "facelift/nose_shin.h"
#include "facelift/outer_canthus.h"
#include "facelift/per_type_frame.h"
#include "facelift/philtrum_scale.h"
#include "facelift/round_eye.h"
#include "facelift/uniform_slots.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/node_utility.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::facelift::kolv {
namespace {

using driver_config::ListNumberOf;
using driver_config::NumberOf;

constexpr std::string_view kLayer = "FaceLift";
constexpr int kGridColumns = 50;
constexpr float kGridHalf = 0.25f;
constexpr double kDefaultFallOff = 40.0;

// Positions in Modules() (set-up and draw order).
enum Position : std::size_t {
  kFaceShin,
  kEyeScale,
  kNoseShin,
  kMouthScale,
  kNoseLength,
  kLipScale,
  kEyeAngDis,
  kChinScale,
  kPhiltrumScale,
  kHairLine,
  kInnerCanthus,
  kOuterCanthus,
  kEyeBrow,
  kRoundEye,
};
using Order = std::array<std::size_t, kModuleCount>;
constexpr Order kLandmarkOrder{kFaceShin,     kNoseShin,  kEyeScale,      kMouthScale, kLipScale,
                               kEyeAngDis,    kChinScale, kPhiltrumScale, kNoseLength, kInnerCanthus,
                               kOuterCanthus, kEyeBrow,   kHairLine,      kRoundEye};
constexpr Order kReleaseOrder{kFaceShin,   kEyeScale,     kNoseShin,      kMouthScale,   kChinScale,
                              kEyeAngDis,  kEyeBrow,      kHairLine,      kInnerCanthus, kLipScale,
                              kNoseLength, kOuterCanthus, kPhiltrumScale, kRoundEye};

struct TypeLevel {
  std::int64_t typeId;
  std::size_t position;
  double divisor;
};
// Types 12 and 13 (EyeAngDis's halves) are set apart.
constexpr std::array<TypeLevel, 13> kTypeLevels{{{1, kEyeScale, 220.0},
                                                 {2, kFaceShin, 140.0},
                                                 {3, kNoseShin, 100.0},
                                                 {4, kMouthScale, 50.0},
                                                 {5, kLipScale, 100.0},
                                                 {6, kChinScale, 100.0},
                                                 {7, kPhiltrumScale, 100.0},
                                                 {8, kEyeBrow, 100.0},
                                                 {9, kNoseLength, 100.0},
                                                 {10, kInnerCanthus, 100.0},
                                                 {11, kOuterCanthus, 100.0},
                                                 {14, kHairLine, 100.0},
                                                 {15, kRoundEye, 100.0}}};

// max(0, 1 - |angle / falloff|); a fall-off of 0 gives 1 head-on and 0 otherwise.
float FadeOf(float angle, std::optional<float> falloff, float otherwise) {
  return falloff ? SideFaceRate(angle, *falloff) : otherwise;
}

}  // namespace

FaceliftOptimize::FaceliftOptimize(runtime::Runtime& runtime)
    : runtime_(runtime),
      queue_(runtime.Get<render::RenderQueue>()),
      eyeAngDis_(runtime.Get<EyeAngDis>()),
      modules_{{{&runtime.Get<FaceShin>(), "faceshin", Fade::FaceRate},
                {&runtime.Get<EyeScale>(), "eyescale", Fade::EyescaleRate},
                {&runtime.Get<NoseShin>(), "noseshin", Fade::Rate},
                {&runtime.Get<MouthScale>(), "mouthscale", Fade::Rate},
                {&runtime.Get<NoseLength>(), "noselength", Fade::Rate},
                {&runtime.Get<LipScale>(), "lipscale", Fade::Rate},
                {&eyeAngDis_, "eyeangle", Fade::Rate},
                {&runtime.Get<ChinScale>(), "chinscale", Fade::Rate},
                {&runtime.Get<PhiltrumScale>(), "philtrumscale", Fade::Rate},
                {&runtime.Get<HairLine>(), "hairline", Fade::Rate},
                {&runtime.Get<InnerCanthus>(), "innercanthus", Fade::Rate},
                {&runtime.Get<OuterCanthus>(), "outercanthus", Fade::OutercanthusRate},
                {&runtime.Get<EyeBrow>(), "eyebrow", Fade::Rate},
                {&runtime.Get<RoundEye>(), "roundeye", Fade::EyescaleRate}}} {}

FaceliftOptimize::~FaceliftOptimize() = default;

Rates FaceliftOptimize::RatesOf(Fade fade) const {
  switch (fade) {
    case Fade::FaceRate:
      return Rates{rate, faceRate};
    case Fade::EyescaleRate:
      return Rates{eyescaleRate, {eyescaleRate, eyescaleRate}};
    case Fade::OutercanthusRate:
      return Rates{outercanthusRate, {outercanthusRate, outercanthusRate}};
    case Fade::Rate:
      break;
  }
  return Rates{rate, {rate, rate}};
}

void CompleteParams(value::Value& config) {
  const value::TablePtr table = config.asTable();
  if (!table) return;
  if (!table->rawget("FallOff").asNumber()) table->rawset("FallOff", value::Num(kDefaultFallOff));
  if (const auto lip = table->rawget("LipParam").asNumber())
    table->rawset("LipParam",
                  value::Value(value::Table::List({value::Num(0.0), value::Num(*lip), value::Num(*lip),
                                                   value::Num(1.0), value::Num(1.0)})));
}

void FaceliftOptimize::LoadConfig() {
  config = LoadNewFaceLiftParams(runtime_.Get<core::OrvelJson>(), kParams);
  CompleteParams(config);
}

void FaceliftOptimize::_InitParams() {
  tamrixcore::IMaterialSystem& materials = runtime_.Get<tamrixcore::Engine>().GetMaterialSystem();
  tamrixcore::ShaderEntity& vocabulary = runtime_.Get<tamrixcore::ShaderEntity>();
  slots_.ratioAspect = RegisterUniformSlot(materials, vocabulary, "UNIFORM_RATIOASPECT");
  slots_.zoomScale = RegisterUniformSlot(materials, vocabulary, "UNIFORM_ZOOMSCALE");
  slots_.diffuse = RegisterUniformSlot(materials, vocabulary, "TEXTURE_DIFFUSE");
  slots_.topRowFirst = RegisterUniformSlot(materials, vocabulary, "UNIFORM_TOPROWFIRST");
  for (const ModuleEntry& entry : modules_) entry.module->_InitParams(defined_kolv());
  shaderParams_.emplace(ShaderParams::WithZoomScale());
  for (const ModuleEntry& entry : modules_) entry.module->SetParams(config, *shaderParams_);
}

std::shared_ptr<render::QuadNode> FaceliftOptimize::_InitQuad(const std::string& name, int sequence) {
  const render::NodeUtility::Grid grid = render::NodeUtility::TesslateGivenPart(
      kGridColumns, static_cast<int>(std::floor(kGridColumns * aspect_ratio)), /*flat=*/false, /*flip=*/true,
      {-kGridHalf, kGridHalf}, {-kGridHalf, kGridHalf});
  auto quad = std::make_shared<render::QuadNode>();
  quad->SetName(name);
  quad->CreateResourceSpecific(std::string(kMaterial), grid.vertices, grid.indices);
  quad->SetShow(false);
  quad->SetCull(false);
  quad->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
  quad->SetParameter(slots_.zoomScale, value::Value(maths::Matrix33{0.0f}));
  quad->SetParameter(slots_.topRowFirst, value::Value(maths::vector1{0.0f}));
  for (const ModuleEntry& entry : modules_) entry.module->_InitQuad(*quad, *shaderParams_);
  quad->SetSequence(sequence);
  return quad;
}

void FaceliftOptimize::Initialize(std::shared_ptr<render::CameraNode> layerCamera) {
  if (inited) Release();
  newframecallback_.reset();
  rate = 1.0f;
  isShow = true;
  layerCamera_ = std::move(layerCamera);
  if (!layerCamera_) {
    core::ERROR("facelift_kolv: Initialize without the FaceLift layer's camera");
    return;
  }
  corelib::LogInfo("FaceliftOptimize:Initialize used!");
  const maths::vector2 resolution = runtime_.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  view_ = LayerView::Of(*layerCamera_, resolution);
  aspect_ratio = resolution.x > 0.0f ? resolution.y / resolution.x : 1.0f;
  corelib::LogInfo("self.resolution: " + value::NumberText(resolution.x) + " " +
                   value::NumberText(resolution.y));
  LoadConfig();
  if (!config.tablePointer()) {
    core::ERROR("facelift_kolv: no parameter table, the face lift stays off");
    layerCamera_.reset();
    return;
  }
  inited = true;
  _InitParams();
  _InitMainQuad("facelift_kolv overlay", std::string(kOverlayMaterial), *layerCamera_);
  _CreateSlots("facelift_kolv", view_, layerCamera_->GetSequence(), maxFaceNum,
               [this](const std::string& quadName, int sequence) { return _InitQuad(quadName, sequence); });
  layerCamera_->Activate();
  corelib::LogInfo("Facelift Optimize Initialized");
}

value::FunctionPtr FaceliftOptimize::NewframeCallback() {
  if (!newframecallback_)
    newframecallback_ = value::MakeFunction("facelift_kolv:NewframeCallback", [this](const value::Values&) {
      Update();
      return value::Values{};
    });
  return newframecallback_;
}

bool FaceliftOptimize::_AllModuleOff() const {
  const bool allZero = std::all_of(modules_.begin(), modules_.end(),
                                   [](const ModuleEntry& m) { return m.module->coef == 0.0; });
  return allZero && eyeAngDis_.coef_ang == 0.0 && eyeAngDis_.coef_dis == 0.0;
}

void FaceliftOptimize::Update() {
  if (!inited || camera.empty()) return;
  DrawPerTypeFrame(
      *this, {queue_, layerCamera_->GetSequence(), slots_.diffuse, true}, isShow && !_AllModuleOff(),
      runtime_.Get<detection_sources::videodecet>().Source(), maxFaceNum,
      [this](std::size_t k, const DovraPoints& points, const std::optional<maths::vector3>& pose) {
        return _DrawQuad(*facenode[k], points, pose);
      });
}

void FaceliftOptimize::DrawModules(render::QuadNode& quad, const DovraPoints& points,
                                   const std::optional<maths::vector3>& pose) {
  const float pitch = pose ? pose->x : 0.0f;
  const float yaw = pose ? pose->z : 0.0f;
  rate = SideFaceRate(yaw, NumberOf(config, "FallOff").value_or(static_cast<float>(kDefaultFallOff)));
  const LandmarkList& list = points.keypoints;
  Bbox box{1.0f, -1.0f, 1.0f, -1.0f};
  for (const std::size_t position : {kFaceShin, kChinScale, kHairLine})
    modules_[position].module->_Bbox(config, list, box);
  quad.SetParameter(slots_.zoomScale, value::Value(driver_config::PaddedWindow(box).ZoomScale()));
  for (std::size_t j = 0; j < 2; ++j)
    faceRate[j] = FadeOf(yaw, ListNumberOf(config, "FaceFallOff", static_cast<std::int64_t>(j) + 1), rate);
  eyescaleRate = FadeOf(yaw, NumberOf(config, "EyescaleFallOff"), rate);
  const std::optional<float> outerFallOff = NumberOf(config, "OutercanthusFallOff");
  outercanthusRate =
      outerFallOff ? FadeOf(yaw, outerFallOff, 1.0f) * FadeOf(pitch, outerFallOff, 1.0f) : rate;
  for (const ModuleEntry& entry : modules_)
    entry.module->_DrawQuad(quad, FaceArgs{list, aspect_ratio, config, RatesOf(entry.fade)});
  quad.SetShow(true);
}

LandmarkList FaceliftOptimize::_DrawQuad(render::QuadNode& quad, const DovraPoints& points,
                                         const std::optional<maths::vector3>& pose) {
  DrawModules(quad, points, pose);
  return _getWarpedKeyPoints(points.WarpList());
}

LandmarkList FaceliftOptimize::_getWarpedKeyPoints(const LandmarkList& list) {
  DisplacementList displacement(list.size());
  for (const std::size_t position : kLandmarkOrder) {
    const ModuleEntry& entry = modules_[position];
    entry.module->_getWarpedKeyPointsDisplacement(FaceArgs{list, aspect_ratio, config, RatesOf(entry.fade)},
                                                  displacement);
  }
  return WarpedLandmarks(list, displacement);
}

void FaceliftOptimize::setWarpLevelforType(std::int64_t typeId, double level, std::int64_t) {
  if (typeId == 12) return eyeAngDis_.SetCoefAng(level / 100.0);
  if (typeId == 13) return eyeAngDis_.SetCoefDis(level / 50.0);
  const auto found = std::find_if(kTypeLevels.begin(), kTypeLevels.end(),
                                  [typeId](const TypeLevel& type) { return type.typeId == typeId; });
  if (found != kTypeLevels.end()) modules_[found->position].module->SetCoef(level / found->divisor);
}

void FaceliftOptimize::OnResizeView(float w, float h) {
  aspect_ratio = w != 0.0f ? h / w : 1.0f;
  if (!inited) return;
  for (const auto& quad : facenode)
    quad->SetParameter(slots_.ratioAspect, value::Value(maths::vector1{aspect_ratio}));
}

void FaceliftOptimize::Release() {
  DestroyAll();
  inited = false;
  newframecallback_.reset();
  layerCamera_.reset();
  shaderParams_.reset();
  config = value::Value();
  for (const std::size_t position : kReleaseOrder) modules_[position].module->Release();
}

}  // namespace glimmora::facelift::kolv
